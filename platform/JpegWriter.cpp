/*
 * Encodes a bitmap to JPEG bytes in memory with libjpeg. EncodeJpeg prepares 24-bit blue-green-red
 * rows and an EncodeJob; EncodeC runs the library under setjmp, and the destination callbacks grow
 * one malloc'd buffer as the encoder fills it. A library error longjmps back into EncodeC, which
 * returns false, and the job's deleter frees the compressor and the buffer on every path.
 */
#include "platform/JpegWriter.h"

#include <jerror.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Error.h"
#include "platform/JpegErrorManager.h"

namespace papyra {
namespace {

// Output collected in a malloc'd buffer that the job owns, so that it is freed
// whatever path the encoder leaves by.
struct BufferDestination {
    // pub must stay first, because DestinationOf casts the library's dest pointer back to this
    // struct.
    jpeg_destination_mgr pub;
    unsigned char* data;
    // capacity is the allocated size; size is the count of bytes written, set only when
    // compression finishes.
    std::size_t capacity;
    std::size_t size;
};

struct EncodeJob {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    BufferDestination destination;
};

struct EncodeJobDeleter {
    void operator()(EncodeJob* job) const {
        jpeg_destroy_compress(&job->cinfo);
        // data is still null when encoding stopped before InitDestination, because EncodeJob{}
        // zeroed it, and freeing null does nothing.
        std::free(job->destination.data);
        delete job;
    }
};

BufferDestination* DestinationOf(j_compress_ptr cinfo) {
    return reinterpret_cast<BufferDestination*>(cinfo->dest);
}

void OutOfMemory(j_compress_ptr cinfo) {
    // Goes through error_exit so that this failure leaves by the same longjmp as library errors
    // and never returns here.
    cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
}

void InitDestination(j_compress_ptr cinfo) {
    BufferDestination* d = DestinationOf(cinfo);
    d->capacity = 64 * 1024;
    d->data = static_cast<unsigned char*>(std::malloc(d->capacity));
    if (!d->data) OutOfMemory(cinfo);
    d->pub.next_output_byte = d->data;
    d->pub.free_in_buffer = d->capacity;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    BufferDestination* d = DestinationOf(cinfo);
    // The library calls this only when free_in_buffer is zero, so the whole buffer is in use: a
    // full 64 KiB buffer grows to 128 KiB, and writing resumes at byte 65536.
    const std::size_t used = d->capacity;
    auto* grown = static_cast<unsigned char*>(std::realloc(d->data, d->capacity * 2));
    if (!grown) OutOfMemory(cinfo);
    d->data = grown;
    d->capacity *= 2;
    d->pub.next_output_byte = d->data + used;
    d->pub.free_in_buffer = d->capacity - used;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    BufferDestination* d = DestinationOf(cinfo);
    // With a capacity of 131072 and 1000 bytes free, the file is 130072 bytes.
    d->size = d->capacity - d->pub.free_in_buffer;
}

bool EncodeC(EncodeJob* job, JSAMPROW* rows, int width, int height, int quality) {
    if (setjmp(job->errors.jump)) return false;
    j_compress_ptr cinfo = &job->cinfo;
    jpeg_create_compress(cinfo);
    job->destination.pub.init_destination = InitDestination;
    job->destination.pub.empty_output_buffer = EmptyOutputBuffer;
    job->destination.pub.term_destination = TermDestination;
    cinfo->dest = &job->destination.pub;
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    // TRUE keeps the quantisation values within baseline limits.
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    // jpeg_write_scanlines may take fewer rows than offered, so the loop resumes at next_scanline.
    while (cinfo->next_scanline < cinfo->image_height)
        jpeg_write_scanlines(cinfo, rows + cinfo->next_scanline,
                             cinfo->image_height - cinfo->next_scanline);
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

std::string EncodeJpeg(const Bitmap& bitmap, int quality) {
    if (bitmap.empty()) throw PapyraError("Cannot save an empty image as JPEG.");
    if (bitmap.format() == PixelFormat::Custom)
        throw PapyraError("Cannot save a bitmap of a custom pixel format.");
    Bitmap converted;
    const Bitmap* source = &bitmap;
    if (bitmap.format() != PixelFormat::Bpp24) {
        converted = bitmap.toBgr24();
        source = &converted;
    }
    // libjpeg only reads the rows it is given.
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(source->height()));
    for (int y = 0; y < source->height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(source->row(y));

    std::unique_ptr<EncodeJob, EncodeJobDeleter> job(new EncodeJob{});
    job->cinfo.err = InstallJpegErrors(job->errors);
    if (!EncodeC(job.get(), rows.data(), source->width(), source->height(), quality))
        throw PapyraError(std::string("Cannot encode JPEG: ") + job->errors.message + ".");
    return std::string(reinterpret_cast<const char*>(job->destination.data), job->destination.size);
}

}  // namespace papyra
