#pragma once
// Form1 builds the widgets, hands the drill its controls and wires each widget's signal to the
// drill handler named after it. It holds no drill logic of its own.

#include "Background.h"
#include "WindowPlacement.h"

#include "drill/Drill.h"
#include "pictures/DeckCheck.h"
#include "platform/ports/Platform.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class QScreen;
class QTimer;

namespace wq::app {

class Form1 : public QWidget
{
    Q_OBJECT
public:
    // What the window needs from outside; tests replace any of these.
    struct Services
    {
        QString programFolder;                // default: the folder of the running program
        platform::Dialogs *dialogs = nullptr; // default: Qt's message and input boxes
        platform::Clock *clock = nullptr;     // default: the system clock
        platform::Random *random = nullptr;   // default: QRandomGenerator
        std::function<void()> endProgram;     // default: end the process at once, status 0
    };

    Form1();
    // availableArea: the free area (device-independent pixels, panels left out) of the screen
    // the window opens on, which decides the window's scale; empty: asked of that screen.
    explicit Form1(Services services, const QSize &availableArea = QSize());
    ~Form1() override;

    // Runs once, before the window is first shown: takes the start-up check of the deck's files
    // and hides the correct and incorrect pictures, putting each one's word in place of a picture
    // that cannot be used. Those two are first shown during a period, so they are decoded only
    // once the window is on the screen, or when a period starts before that. Then one message
    // names every picture that cannot be used: those the check found, and a feedback picture whose
    // pixels turn out to be damaged.
    void load();

    drill::Drill &drill() { return *m_drill; }
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    QTimer *timer(const QString &name) const;

    // How large the window is drawn against its designed size: 1 where the screen it is on holds
    // it with its frame, less on a small screen (WindowScale.h), as WindowPlacement chooses.
    qreal scale() const { return m_scale; }

Q_SIGNALS:
    // Once, just after the window's first paint has been handed to the screen: start-up work that
    // need not hold up the first picture of the window waits for this.
    void firstPaintDone();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void placeControls();
    void setScale(qreal scale);
    // Maps the window once more, for the window system to place it afresh (WindowPlacement).
    void mapAgain();
    void keepRedrawnBackground();
    void createDrill();
    void createConnections();
    void loadFeedbackPictures();

    Services m_services;
    qreal m_scale = 0;
    QFont m_systemFont;           // the window's font before it is scaled
    bool m_followsScreens = true; // until the window is first shown, unless a test fixed its area
    WindowPlacement *m_placement = nullptr; // chooses the scale; Form1 applies it
    bool m_backgroundRenewed = false;
    Background m_background;
    bool m_painted = false;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QTimer *> m_timers;
    struct Adapters;
    std::unique_ptr<Adapters> m_adapters;
    std::unique_ptr<drill::Drill> m_drill;
    // The correct and incorrect pictures still to be decoded, and the problems found so far, told
    // in one message once they are.
    struct PendingFeedback
    {
        pictures::FeedbackPicture picture;
        platform::PictureBox *box;
    };
    std::vector<PendingFeedback> m_feedbackToLoad;
    QList<pictures::PictureProblem> m_problems;
    std::future<QList<pictures::PictureProblem>> m_deckCheck; // until load()
};

} // namespace wq::app
