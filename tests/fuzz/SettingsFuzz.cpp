// Any 648 bytes decode to a record that encodes and decodes to itself.
#include <cstdint>
#include <cstdlib>

#include "common/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < papyra::kSettingsRecordSize) return 0;
    const papyra::TSettingsData s = papyra::DecodeSettings(data);
    const auto bytes = papyra::EncodeSettings(s);
    if (!(papyra::DecodeSettings(bytes.data()) == s)) std::abort();
    return 0;
}
