#include "platform/JpegErrorManager.h"

#include <jerror.h>

#include <cstring>

namespace papyra {
namespace {

JpegErrorManager* ManagerOf(j_common_ptr cinfo) {
    // pub is the first member, so the library's pointer is the manager's.
    return reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    JpegErrorManager* manager = ManagerOf(cinfo);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    const int code = cinfo->err->msg_code;
    if (ManagerOf(cinfo)->truncationIsError && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        ErrorExit(cinfo);
    // Other warnings (extraneous bytes, odd markers) are what viewers tolerate.
    cinfo->err->num_warnings++;
}

void OutputMessage(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager) {
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = ErrorExit;
    manager.pub.emit_message = EmitMessage;
    manager.pub.output_message = OutputMessage;
    manager.message[0] = '\0';
    manager.truncationIsError = true;
    return &manager.pub;
}

}  // namespace papyra
