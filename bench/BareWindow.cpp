// bare-window: the yardstick for the drill's start-up. A plain Qt window of the drill's size
// (1018 x 732) with as many plain widgets as it has controls (21): labels, two buttons, a list,
// a one-line edit box and a group box, all in Qt's default font with short Latin captions, no
// background picture and no picture files. bench/run.sh starts it the same way as wq-drill.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(1018, 732);

    auto *list = new QComboBox(&window); // 1
    list->addItems({QStringLiteral("1 minute"), QStringLiteral("5 minutes"),
                    QStringLiteral("10 minutes"), QStringLiteral("15 minutes"),
                    QStringLiteral("20 minutes"), QStringLiteral("30 minutes"),
                    QStringLiteral("Other...")});
    list->setCurrentIndex(-1);
    list->setGeometry(0, 520, 161, 20);

    auto *group = new QGroupBox(QStringLiteral("Results"), &window); // 2
    group->setGeometry(48, 600, 689, 113);
    for (int i = 0; i < 4; ++i) { // 3 to 6
        auto *label = new QLabel(QStringLiteral("Result %1").arg(i + 1), group);
        label->setGeometry(16 + (i % 2) * 328, 24 + (i / 2) * 40, 289, 33);
    }

    auto *start = new QPushButton(QStringLiteral("Start"), &window); // 7
    start->setGeometry(56, 552, 153, 41);
    auto *quit = new QPushButton(QStringLiteral("Quit"), &window); // 8
    quit->setGeometry(216, 552, 145, 41);

    auto *edit = new QLineEdit(QStringLiteral("Text1"), &window); // 9
    edit->setGeometry(584, 656, 105, 19);
    edit->lower();

    for (int i = 0; i < 12; ++i) { // 10 to 21
        auto *label = new QLabel(QStringLiteral("Label %1").arg(i + 1), &window);
        label->setGeometry(i < 6 ? 16 : 776, 24 + (i % 6) * 80, 220, 60);
    }

    start->setFocus();
    window.show();
    return QApplication::exec();
}
