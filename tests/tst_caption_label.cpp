// The caption label: the size it draws a caption at when the caption does not fit its box at the
// label's own size (the search starts from a guess, and must give the answer of a search through
// every size on offer), and the lines of a caption drawn smaller than designed, which must break
// where they break at the designed size. The captions and fonts are the window's own.

#include "app/ControlTable.h"
#include "app/Fonts.h"
#include "platform/widgets/CaptionLabel.h"

#include <QTest>
#include <QTextLayout>

#include <algorithm>

using wq::app::ControlRow;
using wq::platform::CaptionLabel;

namespace {

const ControlRow &row(const char *name)
{
    const auto &table = wq::app::controlTable();
    return *std::find_if(table.begin(), table.end(),
                         [&](const ControlRow &r) { return r.name == QLatin1String(name); });
}

QFont fontOf(const ControlRow &entry, qreal scale)
{
    return wq::app::controlFont(wq::app::scaledFont(entry.font, scale, 96), QFont());
}

// The largest size on offer (95 % steps from the label's size down to 40 %) at which the caption,
// wrapped at word boundaries, fits the box; the label's own size where it fits; and the smallest
// on offer where none does: every size tried in turn.
qreal wholeSearch(const QString &text, const QFont &font, const QSizeF &box)
{
    const auto fits = [&](qreal size) {
        QFont f = font;
        f.setPointSizeF(size);
        QTextLayout layout(text, f);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        qreal height = 0, widest = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            height += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        return widest <= box.width() && height <= box.height();
    };
    const qreal full = font.pointSizeF();
    if (fits(full))
        return full;
    for (qreal size = full * 0.95; size >= full * 0.4; size *= 0.95) {
        if (fits(size))
            return size;
    }
    return full;
}

} // namespace

class TestCaptionLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sizeIsThatOfTheWholeSearch_data();
    void sizeIsThatOfTheWholeSearch();
    void scaledCaptionKeepsTheDesignedLines_data();
    void scaledCaptionKeepsTheDesignedLines();
};

void TestCaptionLabel::initTestCase()
{
    wq::app::installFontSubstitutes(QStringLiteral(WQ_BUILD_DIR));
}

void TestCaptionLabel::sizeIsThatOfTheWholeSearch_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("box");

    // clang-format off
    QTest::newRow("title fits") << "Label8(0)" << "Tavrin" << QSize(289, 81);
    QTest::newRow("title in a narrow box") << "Label8(0)" << "Tavrin" << QSize(150, 81);
    QTest::newRow("long word, very narrow") << "Label8(1)" << "Bemrith2009" << QSize(60, 40);
    QTest::newRow("hint, a little short") << "Label9(1)"
        << QString::fromUtf8("按\"Esc\"會跳至下一個Tavrin,但每次會以錯兩個計算。") << QSize(185, 60);
    QTest::newRow("hint, far too small") << "Label9(1)"
        << QString::fromUtf8("按\"Esc\"會跳至下一個Tavrin,但每次會以錯兩個計算。") << QSize(60, 20);
    QTest::newRow("time left, huge") << "Label3" << "剩餘時間：1234.5 秒" << QSize(120, 49);
    // clang-format on
}

void TestCaptionLabel::sizeIsThatOfTheWholeSearch()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QSize, box);

    CaptionLabel label(text);
    label.setFont(fontOf(row(control.toLatin1().constData()), 1));
    label.resize(box);
    const qreal expected = wholeSearch(text, label.font(), label.contentsRect().size());
    QCOMPARE(label.drawnFont().pointSizeF(), expected);
    // The label's own font and text stay as set.
    QCOMPARE(label.font().pointSizeF(),
             fontOf(row(control.toLatin1().constData()), 1).pointSizeF());
    QCOMPARE(label.text(), text);
}

void TestCaptionLabel::scaledCaptionKeepsTheDesignedLines_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qreal>("scale");

    for (const char *control : {"Label9(0)", "Label9(1)", "Label4"}) {
        for (const qreal scale : {0.7, 0.754, 0.79, 0.82, 0.85, 0.9, 0.95, 0.977}) {
            QTest::addRow("%s at %g", control, scale) << QString::fromLatin1(control) << scale;
        }
    }
}

void TestCaptionLabel::scaledCaptionKeepsTheDesignedLines()
{
    QFETCH(QString, control);
    QFETCH(qreal, scale);
    const ControlRow &entry = row(control.toLatin1().constData());

    // The lines at the designed size.
    CaptionLabel designed(entry.caption);
    designed.setFont(fontOf(entry, 1));
    designed.setGeometry(wq::app::pixelRect(entry, 1));
    designed.setDesignedLayout(designed.font(), designed.width());
    const QStringList lines = designed.laidOutText().split(QChar::LineSeparator);

    CaptionLabel scaled(entry.caption);
    scaled.setFont(fontOf(entry, scale));
    scaled.setGeometry(wq::app::pixelRect(entry, scale));
    scaled.setDesignedLayout(fontOf(entry, 1), wq::app::pixelRect(entry, 1).width());
    QCOMPARE(scaled.laidOutText().split(QChar::LineSeparator), lines);
    QCOMPARE(scaled.text(), entry.caption);

    // Drawn at the size chosen, those lines each stay one line and fit the box.
    QTextLayout layout(scaled.laidOutText(), scaled.drawnFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int drawnLines = 0;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(scaled.contentsRect().width());
        QVERIFY(line.naturalTextWidth() <= scaled.contentsRect().width());
        height += line.height();
        ++drawnLines;
    }
    layout.endLayout();
    QCOMPARE(drawnLines, lines.size());
    QVERIFY(height <= scaled.contentsRect().height());
}

QTEST_MAIN(TestCaptionLabel)
#include "tst_caption_label.moc"
