#include "Form1.h"

#include "ControlTable.h"
#include "Fonts.h"
#include "WindowScale.h"

#include "drill/PracticeTime.h"
#include "pictures/PictureFolder.h"
#include "platform/widgets/CaptionLabel.h"
#include "platform/widgets/KeyField.h"
#include "platform/widgets/PictureView.h"
#include "platform/adapters/QtPlatform.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace wq::app {

using platform::KeyField;
using platform::PictureView;

// The platform adapters over this window's widgets, and the default services.
struct Form1::Adapters
{
    explicit Adapters(const Form1 &form)
        : label1(findLabel(form, "Label1")), label2(findLabel(form, "Label2")),
          label3(findLabel(form, "Label3")), label4(findLabel(form, "Label4")),
          label5(findLabel(form, "Label5")), label6(findLabel(form, "Label6")),
          label7(findLabel(form, "Label7")),
          command1(qobject_cast<QPushButton *>(form.control(QStringLiteral("Command1")))),
          text1(qobject_cast<KeyField *>(form.control(QStringLiteral("Text1")))),
          combo1(qobject_cast<QComboBox *>(form.control(QStringLiteral("Combo1")))),
          image1(findPicture(form, "Image1")), image2(findPicture(form, "Image2")),
          image3(findPicture(form, "Image3")), timer1(form.timer(QStringLiteral("Timer1"))),
          timer2(form.timer(QStringLiteral("Timer2"))), dialogs(const_cast<Form1 *>(&form))
    {
    }

    static QLabel *findLabel(const Form1 &form, const char *name)
    {
        return qobject_cast<QLabel *>(form.control(QLatin1String(name)));
    }
    static PictureView *findPicture(const Form1 &form, const char *name)
    {
        return qobject_cast<PictureView *>(form.control(QLatin1String(name)));
    }

    platform::QtLabel label1, label2, label3, label4, label5, label6, label7;
    platform::QtButton command1;
    platform::QtEditBox text1;
    platform::QtChoiceList combo1;
    platform::QtPictureBox image1, image2, image3;
    platform::QtTimer timer1, timer2;
    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::QtRandom random;
};

namespace {

void setColours(QWidget *widget, const ControlRow &row)
{
    QPalette palette = widget->palette();
    if (row.background) {
        palette.setColor(QPalette::Window, *row.background);
        widget->setAutoFillBackground(true);
    }
    if (row.textColor)
        palette.setColor(QPalette::WindowText, *row.textColor);
    widget->setPalette(palette);
}

QWidget *createWidget(const ControlRow &row, QWidget *parent)
{
    switch (row.kind) {
    case ControlKind::List: {
        auto *list = new QComboBox(parent);
        list->addItems(drill::practiceTimeItems());
        list->setCurrentIndex(-1);
        return list;
    }
    case ControlKind::Frame:
        return new QGroupBox(row.caption, parent);
    case ControlKind::Label: {
        auto *label = new platform::CaptionLabel(row.caption, parent);
        label->setAlignment(row.alignment);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(row.caption, parent);
    case ControlKind::EditBox: {
        auto *field = new KeyField(parent);
        field->setText(row.caption);
        return field;
    }
    case ControlKind::PictureBox:
        return new PictureView(parent);
    case ControlKind::Timer:
        break;
    }
    return nullptr;
}

} // namespace

Form1::Form1() : Form1(Services{}) {}

Form1::Form1(Services services, const QSize &availableArea) : m_services(std::move(services))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(windowCaption());
    // The scale is that of the screen the window opens on, with the window manager's real frame
    // round it where the window system tells it; the window takes the scale of another screen
    // when it turns out to be on that one, or is moved there (WindowPlacement).
    m_systemFont = font();
    const auto window = [this](bool create) -> QWindow * {
        if (create)
            this->create();
        return create || isVisible() ? windowHandle() : nullptr;
    };
    m_placement = new WindowPlacement(WindowPlacement::desktopOf(window), this);
    QSize available = availableArea;
    m_followsScreens = available.isEmpty();
    if (available.isEmpty()) {
        if (QScreen *screen = m_placement->openingScreen()) {
            setScreen(screen); // so that fonts are sized for its dots per inch
            available = m_placement->freeArea(screen);
        }
    }
    setScale(m_placement->opening(available));
    // The window paints every pixel itself (paintEvent): nothing needs filling first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    if (m_services.programFolder.isEmpty())
        m_services.programFolder = QCoreApplication::applicationDirPath();
    if (!m_services.endProgram) {
        m_services.endProgram = [] {
            std::fflush(nullptr);
            std::_Exit(EXIT_SUCCESS);
        };
    }
    // The deck's files are checked on a thread of their own while the controls are built; load()
    // takes the answer.
    m_deckCheck = std::async(std::launch::async, [folder = m_services.programFolder] {
        return pictures::checkDeck(pictures::PictureFolder(folder));
    });
    createControls();
    keepRedrawnBackground();
    connect(this, &Form1::firstPaintDone, this, [this] {
        m_background.keepOnlyRedrawnParts();
        loadFeedbackPictures();
    });
    createDrill();
    createConnections();
}

Form1::~Form1() = default;

QTimer *Form1::timer(const QString &name) const
{
    return m_timers.value(name);
}

void Form1::createControls()
{
    const std::vector<ControlRow> &table = controlTable();
    // Parents first: Frame2 holds four of the labels.
    for (const ControlRow &row : table) {
        if (row.kind == ControlKind::Timer) {
            auto *timer = new QTimer(this);
            timer->setObjectName(row.name);
            timer->setInterval(row.intervalMs);
            timer->setTimerType(Qt::PreciseTimer);
            m_timers.insert(row.name, timer);
            continue;
        }
        if (!row.parent.isEmpty())
            continue;
        QWidget *widget = createWidget(row, this);
        m_controls.insert(row.name, widget);
    }
    for (const ControlRow &row : table) {
        if (!row.parent.isEmpty())
            m_controls.insert(row.name, createWidget(row, m_controls.value(row.parent)));
    }

    for (const ControlRow &row : table) {
        QWidget *widget = m_controls.value(row.name);
        if (!widget)
            continue;
        widget->setObjectName(row.name);
        setColours(widget, row);
        if (!row.accessibleName.isEmpty()) {
            widget->setAccessibleName(row.accessibleName);
            // The list's drop-down is a widget of its own; a screen reader names it too.
            if (auto *list = qobject_cast<QComboBox *>(widget))
                list->view()->setAccessibleName(row.accessibleName);
        }
        if (row.tabIndex < 0 || row.kind == ControlKind::Label || row.kind == ControlKind::Frame)
            widget->setFocusPolicy(Qt::NoFocus);
    }

    placeControls();

    // Stacking: the table runs from front to back, so raise from the back row to the front row.
    for (auto row = table.rbegin(); row != table.rend(); ++row) {
        if (QWidget *widget = m_controls.value(row->name))
            widget->raise();
    }

    // Tab order by tab index, among the controls that take the focus.
    std::vector<const ControlRow *> focusable;
    for (const ControlRow &row : table) {
        if (QWidget *widget = m_controls.value(row.name);
            widget && widget->focusPolicy() != Qt::NoFocus)
            focusable.push_back(&row);
    }
    std::sort(focusable.begin(), focusable.end(),
              [](const ControlRow *a, const ControlRow *b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        setTabOrder(m_controls.value(focusable[i - 1]->name), m_controls.value(focusable[i]->name));
    if (!focusable.empty())
        m_controls.value(focusable.front()->name)->setFocus(Qt::OtherFocusReason);
}

void Form1::placeControls()
{
    // Every place, size and font is derived here, at the window's scale, and nowhere else.
    const QFont designedWindowFont = controlFont(windowDefaultFont(), m_systemFont);
    for (const ControlRow &row : controlTable()) {
        QWidget *widget = m_controls.value(row.name);
        if (!widget)
            continue;
        widget->setGeometry(pixelRect(row, m_scale));
        widget->setFont(controlFont(scaledFont(row.font, m_scale, logicalDpiY()), font()));
        // A caption keeps the lines it has at the designed size: whole-pixel font sizes would
        // otherwise move a line break.
        if (auto *caption = qobject_cast<platform::CaptionLabel *>(widget)) {
            if (m_scale == 1)
                caption->setDesignedLayout(QFont(), 0);
            else
                caption->setDesignedLayout(controlFont(row.font, designedWindowFont),
                                           pixelRect(row, 1).width());
        }
    }
}

void Form1::setScale(qreal scale)
{
    if (scale == m_scale && !m_controls.isEmpty())
        return;
    m_scale = scale;
    setFixedSize(clientPixels(m_scale));
    setFont(controlFont(scaledFont(windowDefaultFont(), m_scale, logicalDpiY()), m_systemFont));
    m_background = Background(QStringLiteral(":/background.jpg"), clientPixels(1), size());
    if (m_controls.isEmpty())
        return; // the window is being made: its controls are placed as they are made
    placeControls();
    keepRedrawnBackground();
    // A window already painted keeps only the parts of the new background it draws again, once
    // it has been painted at the new scale.
    m_backgroundRenewed = m_painted;
    update();
}

void Form1::keepRedrawnBackground()
{
    // The background is drawn again only where a control with see-through parts changes. Controls
    // with a colour of their own cover it for good, and the letter picture box is covered by its
    // picture from the first letter on: the empty box is seen in the first paint only.
    QRegion redrawn;
    for (const ControlRow &row : controlTable()) {
        const QWidget *widget = m_controls.value(row.name);
        if (widget && widget->parentWidget() == this && !row.background &&
            row.name != QLatin1String("Image3"))
            redrawn += widget->geometry();
    }
    m_background.setRedrawnParts(redrawn);
}

void Form1::createDrill()
{
    m_adapters = std::make_unique<Adapters>(*this);
    Adapters &a = *m_adapters;
    // Services a test did not replace are the adapters' own.
    if (!m_services.dialogs)
        m_services.dialogs = &a.dialogs;
    if (!m_services.clock)
        m_services.clock = &a.clock;
    if (!m_services.random)
        m_services.random = &a.random;
    platform::Dialogs &dialogs = *m_services.dialogs;
    platform::Clock &clock = *m_services.clock;
    platform::Random &random = *m_services.random;
    // By name: the names are the drill's, and C++ takes them only in the order DrillControls
    // declares them.
    const drill::DrillControls controls{.label1 = a.label1,
                                        .label2 = a.label2,
                                        .label3 = a.label3,
                                        .label4 = a.label4,
                                        .label5 = a.label5,
                                        .label6 = a.label6,
                                        .label7 = a.label7,
                                        .command1 = a.command1,
                                        .text1 = a.text1,
                                        .combo1 = a.combo1,
                                        .image1 = a.image1,
                                        .image2 = a.image2,
                                        .image3 = a.image3,
                                        .timer1 = a.timer1,
                                        .timer2 = a.timer2,
                                        .dialogs = dialogs,
                                        .clock = clock,
                                        .random = random};
    m_drill =
        std::make_unique<drill::Drill>(controls, pictures::PictureFolder(m_services.programFolder));
}

void Form1::createConnections()
{
    drill::Drill *drill = m_drill.get();
    connect(qobject_cast<QPushButton *>(control(QStringLiteral("Command1"))), &QPushButton::clicked,
            this, [this, drill] {
                loadFeedbackPictures(); // in case the window has not been painted yet
                drill->command1Click();
            });
    connect(qobject_cast<QPushButton *>(control(QStringLiteral("Command2"))), &QPushButton::clicked,
            this, [this] { m_services.endProgram(); });
    connect(qobject_cast<KeyField *>(control(QStringLiteral("Text1"))), &KeyField::keyDown, this,
            [drill](int keyCode) { drill->text1KeyDown(keyCode); });
    connect(timer(QStringLiteral("Timer1")), &QTimer::timeout, this,
            [drill] { drill->timer1Timer(); });
    connect(timer(QStringLiteral("Timer2")), &QTimer::timeout, this,
            [drill] { drill->timer2Timer(); });
}

void Form1::load()
{
    const pictures::PictureFolder folder(m_services.programFolder);
    m_problems = m_deckCheck.valid() ? m_deckCheck.get() : pictures::checkDeck(folder);
    const auto unusable = [this](const QString &path) {
        return std::any_of(m_problems.cbegin(), m_problems.cend(),
                           [&](const pictures::PictureProblem &p) { return p.path == path; });
    };
    platform::PictureBox *const boxes[] = {&m_adapters->image1, &m_adapters->image2};
    const auto feedback = pictures::feedbackPictures(folder);
    for (std::size_t i = 0; i < feedback.size(); ++i) {
        boxes[i]->setVisible(false);
        if (unusable(feedback[i].path))
            boxes[i]->showPlaceholder(feedback[i].word);
        else
            m_feedbackToLoad.push_back({feedback[i], boxes[i]});
    }
}

void Form1::loadFeedbackPictures()
{
    for (const PendingFeedback &pending : std::exchange(m_feedbackToLoad, {})) {
        const pictures::LoadedPicture loaded = pictures::loadPicture(pending.picture.path);
        if (loaded.ok()) {
            pending.box->setPicture(loaded.image);
        } else {
            pending.box->showPlaceholder(pending.picture.word);
            m_problems.append({pending.picture.path, loaded.error});
        }
    }
    // The check lists the deck's files in order, the feedback pictures first: a feedback picture
    // that fails only now goes back to its place among them.
    const QStringList order = pictures::PictureFolder(m_services.programFolder).deckPaths();
    std::stable_sort(m_problems.begin(), m_problems.end(), [&](const auto &a, const auto &b) {
        return order.indexOf(a.path) < order.indexOf(b.path);
    });
    if (const QString text = pictures::unusablePicturesText(std::exchange(m_problems, {}));
        !text.isEmpty())
        m_services.dialogs->message(text, platform::MessageIcon::Warning,
                                    pictures::unusablePicturesTitle());
}

void Form1::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Where there is no background picture, the window's own colour.
    for (const QRect &rect : m_background.paint(painter, event->region()))
        painter.fillRect(rect, palette().window());
    if (!std::exchange(m_painted, true))
        QMetaObject::invokeMethod(this, &Form1::firstPaintDone, Qt::QueuedConnection);
    else if (std::exchange(m_backgroundRenewed, false))
        QMetaObject::invokeMethod(
            this, [this] { m_background.keepOnlyRedrawnParts(); }, Qt::QueuedConnection);
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window whose free area a test fixed keeps its scale. Any other is sized again for the
    // screen it is really on, now that its frame is known too, and whenever it moves to another.
    if (std::exchange(m_followsScreens, false)) {
        connect(m_placement, &WindowPlacement::stepped, this,
                [this](WindowPlacement::Step step, qreal scale) {
                    setScale(scale);
                    if (step == WindowPlacement::Step::Remap)
                        mapAgain();
                });
        m_placement->follow(windowHandle());
    }
}

void Form1::mapAgain()
{
    hide();
    // Qt's Wayland plugin lets the window go inactive only after a round trip to the compositor.
    // A window shown again before that can stay inactive although the compositor gives it the
    // keyboard: the focus is then on no control. So an active window is shown again once Qt has
    // taken its activation away.
    if (QGuiApplication::focusWindow() != windowHandle()) {
        show();
        return;
    }
    auto *waiting = new QObject(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, waiting,
            [this, waiting](QWindow *focused) {
                if (focused == windowHandle())
                    return;
                waiting->deleteLater();
                show();
            });
}

void Form1::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_services.endProgram();
}

} // namespace wq::app
