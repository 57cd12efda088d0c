/*
 * Picks the stored file for a clip and works out playing time from header bytes, without decoding
 * any audio. LengthSeconds tells the format from the first 12 bytes, not the extension, then
 * passes a WAV's open stream to WavLength and an Ogg file's whole contents to OggLength. Failures
 * return 0 and fill `error`; a success leaves `error` as it was.
 */
#include "platform/scene/SoundFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace lapout {

namespace {

// Joins the bytes lowest first, whatever the host's byte order: 44 AC 00 00 (hex) gives 44100.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Length of a PCM WAV file from its header.
float WavLength(std::ifstream& in, std::string& error) {
    std::uint32_t byteRate = 0;
    in.seekg(12);
    while (in) {
        char id[4];
        std::uint32_t size = 0;
        in.read(id, 4);
        in.read(reinterpret_cast<char*>(&size), 4);
        if (!in) break;
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            in.read(fmt, 16);
            std::memcpy(&byteRate, fmt + 8, 4);
            in.seekg(static_cast<std::streamoff>(size - 16), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The byte rate must be known by now: a data chunk met before it ends in the error
            // below instead of a division by zero.
            if (byteRate == 0) break;
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            // Chunks are padded to an even length, so a size of 5 skips 6 bytes.
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    error = "WAV file without a format and data chunk";
    return 0.0f;
}

// Length of an Ogg Vorbis file: the last page's granule position (samples
// decoded by its end) over the sample rate of the identification header.
float OggLength(const std::vector<unsigned char>& bytes, std::string& error) {
    // The first page holds only the identification header: 27 bytes of page
    // header, the segment table, then 0x01 "vorbis", version, channels, rate.
    if (bytes.size() < 28) {
        error = "Ogg file too short";
        return 0.0f;
    }
    // Byte 26 counts the one-byte entries of the segment table; with one segment the packet starts
    // at 28.
    const std::size_t packet = 27 + static_cast<std::size_t>(bytes[26]);
    if (bytes.size() < packet + 16 || bytes[packet] != 1 ||
        std::memcmp(&bytes[packet + 1], "vorbis", 6) != 0) {
        error = "Ogg file without a Vorbis stream";
        return 0.0f;
    }
    const std::uint32_t rate = Le32(&bytes[packet + 12]);
    // Goes backwards, so the first match is the last page. Starting at size - 27, where a whole
    // page header still fits, keeps the granule read at bytes 6 to 13 in bounds.
    for (std::size_t at = bytes.size() - 27 + 1; at-- > 0;) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) continue;
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | bytes[at + 6 + static_cast<std::size_t>(i)];
        // All ones marks a page on which no packet ends, so it gives no length.
        if (rate == 0 || granule == ~std::uint64_t{0}) break;
        return static_cast<float>(static_cast<double>(granule) / rate);
    }
    error = "Ogg file without a rate or an end";
    return 0.0f;
}

}  // namespace

std::string SoundFile::Stored(const std::filesystem::path& root, const std::string& clip) {
    std::error_code ec;
    // An empty clip returns early, since joining it to `root` would test the folder itself.
    if (clip.empty() || std::filesystem::exists(root / clip, ec)) return clip;
    std::filesystem::path ogg(clip);
    ogg.replace_extension(".ogg");
    if (ogg.string() != clip && std::filesystem::exists(root / ogg, ec)) return ogg.string();
    return clip;
}

float SoundFile::LengthSeconds(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open sound file";
        return 0.0f;
    }
    char head[12] = {};
    in.read(head, 12);
    if (in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
        return WavLength(in, error);
    }
    if (in.gcount() >= 4 && std::memcmp(head, "OggS", 4) == 0) {
        // A file under 12 bytes has set the fail bit, which would make the seek fail.
        in.clear();
        in.seekg(0);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        return OggLength(bytes, error);
    }
    error = "neither a WAV nor an Ogg file";
    return 0.0f;
}

}  // namespace lapout
