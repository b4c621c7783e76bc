// Any input is refused with PapyraError or decodes to a bitmap of the size
// its header gives; a decoded picture encodes and decodes again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Error.h"
#include "platform/JpegReader.h"
#include "platform/JpegWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    papyra::JpegHeader header;
    try {
        header = papyra::ReadJpegHeader(data, size);
    } catch (const papyra::PapyraError&) {
        return 0;
    }
    // Keep each run short: big pictures only cost time.
    if (static_cast<std::int64_t>(header.width) * header.height > 4'000'000) return 0;
    const int screenDepth = (data[size - 1] & 1) ? 8 : 24;
    papyra::Bitmap bitmap;
    try {
        bitmap = papyra::DecodeJpeg(data, size, screenDepth);
    } catch (const papyra::PapyraError&) {
        return 0;
    }
    if (bitmap.width() != header.displayWidth() || bitmap.height() != header.displayHeight())
        std::abort();
    const std::string file = papyra::EncodeJpeg(bitmap);
    const papyra::Bitmap again =
        papyra::DecodeJpeg(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (again.width() != bitmap.width() || again.height() != bitmap.height()) std::abort();
    return 0;
}
