// IFJPEG.SPI: JPEG pictures.
#include "spi_plugin.h"

#include <wincodec.h>

namespace spi {
namespace {
bool IsJpeg(const unsigned char* head, std::size_t size) {
    // Matches the start-of-image marker FF D8 and the FF that opens the next marker; input under
    // three bytes never matches.
    return size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}
}  // namespace

const SpiFormat kFormat = {
    {"00IN", "IFJPEG.SPI 1.2 (x64, WIC) for Kesomaru", "*.jpg;*.jpeg;*.jpe;*.jfif", "JPEG file"},
    GUID_ContainerFormatJpeg,
    IsJpeg,
};

}  // namespace spi
