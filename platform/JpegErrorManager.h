#pragma once

// libjpeg's error handling for our codecs. The library reports a fatal error
// by calling error_exit, which must not return; ours jumps back with longjmp
// to the setjmp of the C-style function that called into the library. Such a
// function keeps no C++ object alive between its setjmp and its library calls,
// so nothing is skipped by the jump; its caller frees the library's objects.

#include <csetjmp>
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace papyra {

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Warnings that mean the compressed data ran out; they count as errors.
    bool truncationIsError;
};

// Sets up `manager` and returns the pointer to store in cinfo.err.
jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager);

}  // namespace papyra
