// make_background: draws the main window's 1024 x 856 background and saves it as a JPEG.
//
// The pattern is a pale diagonal gradient from warm ivory to a cool light grey-blue, a faint grid
// like squared paper and a touch of grain. It stays light and low in contrast everywhere, so
// black bold text is easy to read wherever it lands. The grain comes from a fixed hash rather
// than a random generator, so the file is the same on every run.

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int width = 1024;
constexpr int height = 856;
constexpr int gridStep = 32;
constexpr int jpegQuality = 90;

struct Rgb
{
    double r, g, b;
};
constexpr Rgb warmCorner{251, 248, 240}; // top left
constexpr Rgb coolCorner{235, 240, 245}; // bottom right

// A small integer hash (from the xorshift-multiply family) turned into grain in [-1, 1].
double grain(int x, int y)
{
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<double>(h & 0xFFFF) / 32767.5 - 1.0;
}

// How much darker a pixel is because of the grid: full lines every gridStep pixels, with a
// softer half-step line between them.
double gridShade(int x, int y)
{
    const auto onLine = [](int v, int step) { return v % step == 0; };
    if (onLine(x, gridStep) || onLine(y, gridStep))
        return 7.0;
    if (onLine(x, gridStep / 2) || onLine(y, gridStep / 2))
        return 3.0;
    return 0.0;
}

int channel(double v)
{
    return std::clamp(static_cast<int>(v + 0.5), 0, 255);
}

QImage background()
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double t = 0.35 * x / (width - 1) + 0.65 * y / (height - 1);
            const double shade = gridShade(x, y) - 1.5 * grain(x, y);
            line[x] = qRgb(channel(warmCorner.r + t * (coolCorner.r - warmCorner.r) - shade),
                           channel(warmCorner.g + t * (coolCorner.g - warmCorner.g) - shade),
                           channel(warmCorner.b + t * (coolCorner.b - warmCorner.b) - shade));
        }
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Only for the image format plugins; no display is needed.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_background <out.jpg>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!background().save(path, "JPG", jpegQuality)) {
        std::fprintf(stderr, "make_background: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
