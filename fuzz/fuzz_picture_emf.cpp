// Hands raw bytes to the EMF picture reader.
#include "platform/image/picture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Picture picture;
    QString error;
    decodePicture(bytes, PictureFormat::Emf, picture, error);
    return 0;
}
