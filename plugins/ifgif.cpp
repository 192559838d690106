// IFGIF.SPI: GIF pictures (the first frame).
#include "spi_plugin.h"

#include <wincodec.h>

#include <cstring>

namespace spi {
namespace {
bool IsGif(const unsigned char* head, std::size_t size) {
    return size >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
}
}  // namespace

const SpiFormat kFormat = {
    {"00IN", "IFGIF.SPI 1.2 (x64, WIC) for Kesomaru", "*.gif", "GIF file"},
    GUID_ContainerFormatGif,
    IsGif,
};

}  // namespace spi
