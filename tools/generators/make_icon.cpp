// make_icon: draws the program's icon, a dark tile holding a small block of key caps with the
// middle key lit, the way the drill's pictures light the key to press. The design is one list of
// rounded rectangles on a 256-unit square; from it the tool writes the scalable icon as SVG and
// the same drawing as PNG at the sizes the desktop asks for, so the two never drift apart.
//
// Usage: make_icon OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/hicolor/scalable/apps/wq-drill.svg and
//        OUTPUT_FOLDER/hicolor/<N>x<N>/apps/wq-drill.png for N = 48 and 256.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDesignSize = 256;
constexpr int kPngSizes[] = {48, 256};

struct Shape
{
    double x, y, width, height, radius;
    QColor fill;
};

std::vector<Shape> design()
{
    const QColor tile(0x2b, 0x3a, 0x4a);
    const QColor keyEdge(0x9a, 0xa7, 0xb4);
    const QColor keyTop(0xee, 0xf1, 0xf4);
    const QColor litEdge(0xc4, 0x6f, 0x0a);
    const QColor litTop(0xff, 0xb3, 0x2e);

    std::vector<Shape> shapes{{8, 8, 240, 240, 44, tile}};
    // Three rows of three keys; each key is its edge (a slightly lower, darker cap) under its top.
    constexpr double key = 56, gap = 14, origin = (kDesignSize - (3 * key + 2 * gap)) / 2;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool lit = row == 1 && column == 1;
            const double x = origin + column * (key + gap);
            const double y = origin + row * (key + gap) - 3;
            shapes.push_back({x, y + 6, key, key, 10, lit ? litEdge : keyEdge});
            shapes.push_back({x, y, key, key - 4, 10, lit ? litTop : keyTop});
        }
    }
    return shapes;
}

bool writeSvg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kDesignSize << "\" height=\""
        << kDesignSize << "\" viewBox=\"0 0 " << kDesignSize << ' ' << kDesignSize << "\">\n";
    for (const Shape &s : design()) {
        out << "  <rect x=\"" << s.x << "\" y=\"" << s.y << "\" width=\"" << s.width
            << "\" height=\"" << s.height << "\" rx=\"" << s.radius << "\" fill=\"" << s.fill.name()
            << "\"/>\n";
    }
    out << "</svg>\n";
    return out.status() == QTextStream::Ok && file.flush();
}

bool writePng(const QString &path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(double(size) / kDesignSize, double(size) / kDesignSize);
    for (const Shape &s : design()) {
        painter.setBrush(s.fill);
        painter.drawRoundedRect(QRectF(s.x, s.y, s.width, s.height), s.radius, s.radius);
    }
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: make_icon OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor"));
    const auto fail = [](const QString &path) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
        return 1;
    };

    const QString svg = root.filePath(QStringLiteral("scalable/apps/wq-drill.svg"));
    if (!root.mkpath(QStringLiteral("scalable/apps")) || !writeSvg(svg))
        return fail(svg);
    for (const int size : kPngSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString png = root.filePath(folder + QStringLiteral("/wq-drill.png"));
        if (!root.mkpath(folder) || !writePng(png, size))
            return fail(png);
    }
    return 0;
}
