/*
 * Reads and writes a splash file: a 64-byte header with an 8-byte magic, a version and two Entry
 * records at byte 12. After the header come the RGB32 picture rows and then the 1-bit mask rows.
 * The reader maps the file and builds both QImages directly over the mapping, without copying. A
 * shared count keeps the mapping alive until the last image is gone. The writer builds the whole
 * file in memory and replaces the target through QSaveFile.
 */
#include "shell/SplashPictures.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The trailing zero is part of the magic and is compared too.
constexpr char kMagic[8] = {'M', 'A', 'I', 'N', 'I', 'M', 'G', '\0'};
constexpr quint32 kVersion = 1;
// 8 magic + 4 version + 2 × 16 entry bytes = 44, which fits in the 64-byte header.
constexpr qsizetype kHeaderSize = 64;
constexpr quint32 kMaxSide = 4096;

struct Entry {
    // Four quint32 fields, 16 bytes, copied raw in the machine's byte order.
    quint32 width, height, bytesPerLine, offset;
};

// The file stays mapped while any image over it lives.
struct Mapping {
    void* address = MAP_FAILED;
    size_t size = 0;
    // The number of holders of the mapping: the images plus, while reading, the reader itself.
    int users = 0;
};

// Runs as the QImage cleanup and from the reader; the last holder unmaps and frees.
void releaseMapping(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    if (--mapping->users == 0) {
        munmap(mapping->address, mapping->size);
        delete mapping;
    }
}

bool entryFits(const Entry& e, quint64 fileSize, int bitsPerPixel)
{
    if (e.width == 0 || e.height == 0 || e.width > kMaxSide || e.height > kMaxSide)
        return false;
    // For example, width 100 at 32 bits needs 400 bytes a line, and at 1 bit it needs (100+7)/8 =
    // 13, so a valid mask line is at least 16 once the multiple-of-4 rule is applied.
    const quint64 minLine = (quint64(e.width) * quint64(bitsPerPixel) + 7) / 8;
    if (e.bytesPerLine < minLine || e.bytesPerLine % 4 != 0 || e.offset % 16 != 0 || e.offset < kHeaderSize)
        return false;
    // 64-bit arithmetic keeps offset + line × height from overflowing before the size check.
    return quint64(e.offset) + quint64(e.bytesPerLine) * e.height <= fileSize;
}

QImage imageOver(Mapping* mapping, const Entry& e, QImage::Format format)
{
    const auto* bits = static_cast<const uchar*>(mapping->address) + e.offset;
    // The count is raised before the image exists, because that image's cleanup will lower it.
    ++mapping->users;
    QImage image(bits, int(e.width), int(e.height), qsizetype(e.bytesPerLine), format, releaseMapping, mapping);
    // When the image fails, the count is taken back by hand.
    if (image.isNull()) {
        --mapping->users;
        return {};
    }
    return image;
}

} // namespace

SplashPictures ReadSplashPictures(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    // Only a regular file at least as large as the header is read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < kHeaderSize) {
        ::close(fd);
        return {};
    }
    auto* mapping = new Mapping;
    mapping->size = size_t(info.st_size);
    // The descriptor is closed right away; the mapping stays valid without it.
    mapping->address = mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapping->address == MAP_FAILED) {
        delete mapping;
        return {};
    }

    const auto* header = static_cast<const char*>(mapping->address);
    quint32 version = 0;
    std::array<Entry, 2> entries{};
    std::memcpy(&version, header + 8, sizeof version);
    std::memcpy(entries.data(), header + 12, sizeof entries);
    const bool valid = std::memcmp(header, kMagic, sizeof kMagic) == 0 && version == kVersion &&
                       entryFits(entries[0], quint64(info.st_size), 32) &&
                       entryFits(entries[1], quint64(info.st_size), 1);
    SplashPictures pictures;
    if (valid) {
        // The images hold the mapping from here on.
        mapping->users = 1;
        pictures.picture = imageOver(mapping, entries[0], QImage::Format_RGB32);
        pictures.mask = imageOver(mapping, entries[1], QImage::Format_Mono);
        if (!pictures.mask.isNull())
            pictures.mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        releaseMapping(mapping);
        // If one image failed, returning {} destroys the other, and its cleanup frees the mapping.
        if (pictures.picture.isNull() || pictures.mask.isNull())
            return {};
    } else {
        // An invalid file made no images, so it is unmapped directly.
        munmap(mapping->address, mapping->size);
        delete mapping;
    }
    return pictures;
}

bool WriteSplashPictures(const QString& path, const QImage& picture, const QImage& mask, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (picture.isNull() || mask.isNull())
        return fail(QStringLiteral("no picture or no mask"));
    // The same limit as the reader's, so a written file passes entryFits.
    if (quint32(picture.width()) > kMaxSide || quint32(picture.height()) > kMaxSide ||
        quint32(mask.width()) > kMaxSide || quint32(mask.height()) > kMaxSide)
        return fail(QStringLiteral("pictures larger than %1 pixels a side").arg(kMaxSide));

    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Black (grey below the middle) is bit 1.
    QImage bits(mask.size(), QImage::Format_Mono);
    // Index 1 is black, matching the bit rule below.
    bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Every pixel starts at 0, white.
    bits.fill(0);
    const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < grey.width(); ++x)
            bits.setPixel(x, y, qGray(line[x]) < 128 ? 1 : 0);
    }

    // Rounds up to a multiple of 16: 401 becomes 416.
    const auto aligned = [](quint64 n) { return (n + 15) / 16 * 16; };
    Entry splash{quint32(rgb.width()), quint32(rgb.height()), quint32(rgb.bytesPerLine()), quint32(kHeaderSize)};
    Entry smask{quint32(bits.width()), quint32(bits.height()), quint32(bits.bytesPerLine()),
                quint32(aligned(quint64(splash.offset) + quint64(splash.bytesPerLine) * splash.height))};
    const quint64 total = quint64(smask.offset) + quint64(smask.bytesPerLine) * smask.height;

    // Zero-filled, so the header tail and the padding before the mask stay zero.
    QByteArray data(qsizetype(total), '\0');
    std::memcpy(data.data(), kMagic, sizeof kMagic);
    std::memcpy(data.data() + 8, &kVersion, sizeof kVersion);
    const std::array<Entry, 2> entries{splash, smask};
    std::memcpy(data.data() + 12, entries.data(), sizeof entries);
    // Copied line by line into the file at the offsets written in the entries.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(data.data() + splash.offset + qsizetype(y) * splash.bytesPerLine, rgb.constScanLine(y),
                    size_t(splash.bytesPerLine));
    for (int y = 0; y < bits.height(); ++y)
        std::memcpy(data.data() + smask.offset + qsizetype(y) * smask.bytesPerLine, bits.constScanLine(y),
                    size_t(smask.bytesPerLine));

    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fail(file.errorString());
    return true;
}
