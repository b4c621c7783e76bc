// Any input is refused with PapyraError or decodes to a bitmap that converts
// to 24 bits and survives a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/BmpReader.h"
#include "platform/BmpWriter.h"
#include "platform/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    papyra::Bitmap bitmap;
    try {
        bitmap = papyra::DecodeBmp(data, size);
    } catch (const papyra::PapyraError&) {
        return 0;
    }
    const papyra::Bitmap bgr = bitmap.toBgr24();
    if (bgr.width() != bitmap.width() || bgr.height() != bitmap.height()) std::abort();
    const std::string file = papyra::EncodeBmp(bitmap);
    const papyra::Bitmap again =
        papyra::DecodeBmp(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (!(again == bitmap)) std::abort();
    return 0;
}
