// Hands raw bytes to every picture reader; the first byte picks the format, as the extension
// picks it for a file.
#include "platform/image/picture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const PictureFormat formats[] = {PictureFormat::Jpeg, PictureFormat::Tiff, PictureFormat::Png,
                                            PictureFormat::Bmp, PictureFormat::Pcx, PictureFormat::Wmf,
                                            PictureFormat::Emf};
    const PictureFormat format = formats[data[0] % 7];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    Picture picture;
    QString error;
    decodePicture(bytes, format, picture, error);
    return 0;
}
