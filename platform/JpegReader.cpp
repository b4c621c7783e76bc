#include "platform/JpegReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Cancellation.h"
#include "platform/Error.h"
#include "platform/ImageLimits.h"
#include "platform/JpegErrorManager.h"
// After jpeglib.h, which JpegErrorManager.h includes.
#include <jerror.h>

namespace papyra {
namespace {

// Everything libjpeg touches, kept in one C-style block so that the setjmp
// functions below hold no C++ objects.
struct DecodeJob {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    jpeg_progress_mgr progress;
};

// Called by libjpeg before every row of input and output: stops a file with
// more scans than any encoder writes as soon as the next scan starts (every
// scan runs over the whole picture), and any decode when the program is asked
// to end.
void WatchProgress(j_common_ptr common) {
    const auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* errors = reinterpret_cast<JpegErrorManager*>(common->err);
    if (CancellationRequested()) {
        std::snprintf(errors->message, sizeof errors->message, "cancelled");
    } else if (!common->is_decompressor || cinfo->input_scan_number <= kMaxJpegScans) {
        return;
    } else {
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
    }
    std::longjmp(errors->jump, 1);
}

// Scans of a whole file, counted from its markers without decoding: a file
// with too many is refused before the first pass. Segments are skipped by
// their length; in entropy-coded data a 0xFF byte is followed by 0 (stuffing),
// a restart marker or the next marker.
int CountScans(const std::uint8_t* data, std::size_t size) {
    int scans = 0;
    std::size_t i = 2;
    while (i + 1 < size) {
        if (data[i] != 0xFF) {
            ++i;
            continue;
        }
        const std::uint8_t marker = data[i + 1];
        if (marker == 0x00 || marker == 0xFF || marker == 0x01 ||
            (marker >= 0xD0 && marker <= 0xD7)) {
            i += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9) break;
        if (marker == 0xDA) ++scans;
        if (i + 4 > size) break;
        i += 2 + ((std::size_t{data[i + 2]} << 8) | data[i + 3]);
    }
    return scans;
}

// Frees the decompressor on every path (a zeroed struct is safe to destroy).
struct DecodeJobDeleter {
    void operator()(DecodeJob* job) const {
        jpeg_destroy_decompress(&job->cinfo);
        delete job;
    }
};
using DecodeJobPtr = std::unique_ptr<DecodeJob, DecodeJobDeleter>;

DecodeJobPtr NewDecodeJob() {
    DecodeJobPtr job(new DecodeJob{});
    job->cinfo.err = InstallJpegErrors(job->errors);
    return job;
}

// Creates the decompressor on `file` or on memory and reads the headers.
bool ReadHeaderC(DecodeJob* job, std::FILE* file, const std::uint8_t* data, std::size_t size) {
    if (setjmp(job->errors.jump)) return false;
    jpeg_create_decompress(&job->cinfo);
    job->cinfo.mem->max_memory_to_use = kMaxJpegDecoderMemory;
    job->progress.progress_monitor = WatchProgress;
    job->cinfo.progress = &job->progress;
    if (file)
        jpeg_stdio_src(&job->cinfo, file);
    else
        jpeg_mem_src(&job->cinfo, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&job->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&job->cinfo, TRUE);
    return true;
}

// Decodes every row. `rows` are the output rows (top first); with `cmyk` set,
// each row is first read there (4 bytes a pixel) and converted to blue,
// green, red; `inverted` follows the Adobe convention (255 = no ink).
bool DecodeRowsC(DecodeJob* job, std::uint8_t** rows, std::uint8_t* cmyk, int inverted) {
    if (setjmp(job->errors.jump)) return false;
    j_decompress_ptr cinfo = &job->cinfo;
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        if (CancellationRequested()) {
            std::snprintf(job->errors.message, sizeof job->errors.message, "cancelled");
            return false;
        }
        const JDIMENSION y = cinfo->output_scanline;
        if (!cmyk) {
            jpeg_read_scanlines(cinfo, rows + y, cinfo->output_height - y);
            continue;
        }
        JSAMPROW buffer = cmyk;
        if (jpeg_read_scanlines(cinfo, &buffer, 1) != 1) continue;
        std::uint8_t* dst = rows[y];
        const std::uint8_t* src = cmyk;
        for (JDIMENSION x = 0; x < cinfo->output_width; ++x, src += 4, dst += 3) {
            unsigned c = src[0], m = src[1], ye = src[2], k = src[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            dst[0] = static_cast<std::uint8_t>((ye * k + 127) / 255);
            dst[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
            dst[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
        }
    }
    return true;
}

[[noreturn]] void Fail(const DecodeJob& job) {
    ThrowIfCancelled();
    const int code = job.errors.pub.msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
        throw PapyraError("Invalid JPEG file: decoding it needs more memory than the " +
                          std::to_string(kMaxJpegDecoderMemory >> 20) + " MiB allowed.");
    throw PapyraError(std::string("Invalid JPEG file: ") + job.errors.message + ".");
}

std::uint16_t Exif16(const std::uint8_t* p, bool little) {
    return static_cast<std::uint16_t>(little ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1]);
}
std::uint32_t Exif32(const std::uint8_t* p, bool little) {
    return little ? static_cast<std::uint32_t>(Exif16(p, true) | (Exif16(p + 2, true) << 16))
                  : static_cast<std::uint32_t>((Exif16(p, false) << 16) | Exif16(p + 2, false));
}

// Orientation tag (0x0112) of the first Exif block's first directory.
int OrientationOf(const jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 14 ||
            std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        const std::uint8_t* tiff = m->data + 6;
        const std::size_t size = m->data_length - 6;
        const bool little = tiff[0] == 'I' && tiff[1] == 'I';
        if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
        const std::uint32_t ifd = Exif32(tiff + 4, little);
        if (ifd > size || size - ifd < 2) return 1;
        const unsigned entries = Exif16(tiff + ifd, little);
        for (unsigned i = 0; i < entries; ++i) {
            const std::size_t at = ifd + 2 + std::size_t{12} * i;
            if (at + 12 > size) return 1;
            if (Exif16(tiff + at, little) != 0x0112) continue;
            const unsigned value = Exif16(tiff + at + 8, little);
            return Exif16(tiff + at + 2, little) == 3 && value >= 1 && value <= 8 ? value : 1;
        }
        return 1;
    }
    return 1;
}

JpegHeader HeaderOf(const DecodeJob& job, std::uint64_t fileSize) {
    const jpeg_decompress_struct& c = job.cinfo;
    JpegHeader h;
    h.width = static_cast<int>(c.image_width);
    h.height = static_cast<int>(c.image_height);
    h.components = c.num_components;
    h.orientation = OrientationOf(c);
    if (static_cast<std::int64_t>(h.width) * h.height > kMaxImagePixels)
        throw PapyraError("Invalid JPEG file: image of " + std::to_string(h.width) + "x" +
                          std::to_string(h.height) + " pixels exceeds the limit.");
    // Huffman coding spends at least one bit on every block; arithmetic
    // coding can spend almost nothing on a flat picture, so only the pixel
    // limit bounds it.
    std::uint64_t fewest = UINT64_MAX;
    for (int i = 0; i < c.num_components; ++i)
        fewest = std::min<std::uint64_t>(fewest, std::uint64_t{c.comp_info[i].width_in_blocks} *
                                                     c.comp_info[i].height_in_blocks);
    if (!c.arith_code && fewest > fileSize * 8)
        throw PapyraError("Invalid JPEG file: too little data for a " + std::to_string(h.width) +
                          "x" + std::to_string(h.height) + " image.");
    return h;
}

// Turns a decoded picture upright by its Exif orientation.
Bitmap Oriented(const Bitmap& src, int orientation) {
    const int w = src.width();
    const int h = src.height();
    const bool swap = orientation >= 5;
    Bitmap out(swap ? h : w, swap ? w : h, src.format());
    out.palette() = src.palette();
    const int bytes = src.bitsPerPixel() / 8;
    for (int y = 0; y < out.height(); ++y) {
        ThrowIfCancelled();
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < out.width(); ++x, dst += bytes) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            std::memcpy(dst, src.row(sy) + static_cast<std::size_t>(sx) * bytes,
                        static_cast<std::size_t>(bytes));
        }
    }
    return out;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const std::string& path, std::uint64_t& size) {
    // Non-blocking, so that a FIFO with an image's name cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw PapyraError(path + ": Cannot open the file: " + std::strerror(errno) + ".");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw PapyraError(path + ": Cannot read the file: not a regular file.");
    }
    FilePtr file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        throw PapyraError(path + ": Cannot open the file: " + std::strerror(errno) + ".");
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

}  // namespace

JpegHeader ReadJpegHeaderFile(const std::string& path) {
    std::uint64_t size = 0;
    FilePtr file = OpenForReading(path, size);
    DecodeJobPtr job = NewDecodeJob();
    try {
        if (!ReadHeaderC(job.get(), file.get(), nullptr, 0)) Fail(*job);
        return HeaderOf(*job, size);
    } catch (const PapyraError& e) {
        throw PapyraError(path + ": " + e.what());
    }
}

JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size) {
    DecodeJobPtr job = NewDecodeJob();
    if (!ReadHeaderC(job.get(), nullptr, data, size)) Fail(*job);
    return HeaderOf(*job, size);
}

Bitmap DecodeJpeg(const std::uint8_t* data, std::size_t size, int screenDepth) {
    // A file whose only fault is a missing end marker gets one, as viewers
    // show such files; data cut inside a scan then meets the marker early,
    // which stays an error.
    std::vector<std::uint8_t> ended;
    if (size >= 2 && !(data[size - 2] == 0xFF && data[size - 1] == 0xD9)) {
        ended.reserve(size + 2);
        ended.assign(data, data + size);
        ended.push_back(0xFF);
        ended.push_back(0xD9);
        data = ended.data();
        size = ended.size();
    }
    DecodeJobPtr job = NewDecodeJob();
    if (!ReadHeaderC(job.get(), nullptr, data, size)) Fail(*job);
    const JpegHeader header = HeaderOf(*job, size);
    if (CountScans(data, size) > kMaxJpegScans)
        throw PapyraError("Invalid JPEG file: more than " + std::to_string(kMaxJpegScans) +
                          " scans.");

    jpeg_decompress_struct& c = job->cinfo;
    PixelFormat format = PixelFormat::Bpp24;
    bool cmyk = false;
    switch (c.jpeg_color_space) {
        case JCS_GRAYSCALE:
            c.out_color_space = JCS_GRAYSCALE;
            format = PixelFormat::Bpp8;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            c.out_color_space = JCS_CMYK;
            cmyk = true;
            break;
        default:
            if (screenDepth <= 8) {
                c.out_color_space = JCS_RGB;
                c.quantize_colors = TRUE;
                c.desired_number_of_colors = 256;
                format = PixelFormat::Bpp8;
            } else {
                c.out_color_space = JCS_EXT_BGR;
            }
            break;
    }

    Bitmap bitmap(header.width, header.height, format);
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(header.height));
    for (int y = 0; y < header.height; ++y) rows[static_cast<std::size_t>(y)] = bitmap.row(y);
    std::vector<std::uint8_t> cmykRow(cmyk ? std::size_t{4} * header.width : 0);
    if (!DecodeRowsC(job.get(), rows.data(), cmyk ? cmykRow.data() : nullptr, c.saw_Adobe_marker))
        Fail(*job);

    if (c.out_color_space == JCS_GRAYSCALE) {
        bitmap.palette().resize(256);
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            bitmap.palette()[static_cast<std::size_t>(i)] = {v, v, v, 0};
        }
    } else if (c.quantize_colors) {
        bitmap.palette().resize(static_cast<std::size_t>(c.actual_number_of_colors));
        for (int i = 0; i < c.actual_number_of_colors; ++i)
            bitmap.palette()[static_cast<std::size_t>(i)] = {c.colormap[2][i], c.colormap[1][i],
                                                             c.colormap[0][i], 0};
    }
    if (header.orientation != 1) return Oriented(bitmap, header.orientation);
    return bitmap;
}

Bitmap ReadJpegFile(const std::string& path, int screenDepth) {
    std::uint64_t size = 0;
    FilePtr file = OpenForReading(path, size);
    // No picture within the pixel limit needs more.
    if (size > static_cast<std::uint64_t>(4 * kMaxImagePixels))
        throw PapyraError(path + ": Invalid JPEG file: the file is too large.");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (size != 0 && std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        throw PapyraError(path + ": Cannot read the file.");
    file.reset();
    try {
        return DecodeJpeg(data.data(), data.size(), screenDepth);
    } catch (const PapyraError& e) {
        throw PapyraError(path + ": " + e.what());
    }
}

}  // namespace papyra
