// wq-bench: measures the drill through its real window (Form1 with every widget, the picture
// folder of the build and the real picture loading), with fake message boxes so that nothing
// waits for a person. One figure per run, printed as "name value" lines that bench/run.sh
// gathers into its table:
//
//   wq-bench keys [COUNT]         key-to-picture latency over COUNT correct keys (default 2000)
//   wq-bench period               a simulated 30-minute period: 18,000 ticks, 100,000 keys
//   wq-bench cpu-idle SECONDS     CPU of the shown window with no period running
//   wq-bench cpu-running SECONDS  CPU of the shown window while a period runs on real timers
//   wq-bench sixty                wall-clock length of a real 60-second period
//
// The platform comes from QT_QPA_PLATFORM as usual (run.sh uses offscreen for the first two and
// the last, and Xvfb with the real X11 platform for the CPU figures).

#include "FakePlatform.h"
#include "app/Fonts.h"
#include "app/Form1.h"
#include "drill/LetterTable.h"
#include "platform/widgets/PictureView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
using wq::app::Form1;

const QString kProgramFolder = QStringLiteral(WQ_BUILD_DIR);

// List items: 0 is one minute, 5 is thirty minutes.
constexpr int kOneMinute = 0;
constexpr int kThirtyMinutes = 5;

// The virtual-key code the drill compares for Esc, written out here so that the tally below does
// not lean on the program's own key mapping. Letters and digits have the codes of their upper-case
// characters, which are also their Qt key numbers.
constexpr int kEscapeCode = 27;

double millisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Resident memory once the allocator has handed its free pages back to the system: what the
// program still holds, without the freed picture buffers the allocator keeps for reuse.
long trimmedResidentKb()
{
    malloc_trim(0);
    return residentKb();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void print(const char *name, double value)
{
    std::printf("%s %.4f\n", name, value);
    std::fflush(stdout);
}

// The real window over the build's picture folder, loaded and shown as main() does it, at its
// designed size (the offscreen platform's screen is too small for that).
class Window
{
public:
    Window()
        : form(Form1::Services{kProgramFolder, &dialogs, nullptr, nullptr, [] {}},
               QSize(1280, 1024))
    {
        form.load();
        if (!dialogs.messages.isEmpty()) {
            std::fprintf(stderr, "wq-bench: the picture folder %s/pic is not usable:\n%s\n",
                         qPrintable(kProgramFolder), qPrintable(dialogs.messages.first().text));
            std::exit(2);
        }
        form.show();
        if (!QTest::qWaitForWindowExposed(&form, 10000)) {
            std::fputs("wq-bench: the window was never shown\n", stderr);
            std::exit(2);
        }
    }

    template <typename T = QWidget> T *control(const char *name) const
    {
        return qobject_cast<T *>(form.control(QLatin1String(name)));
    }

    void startPeriod(int choice)
    {
        control<QComboBox>("Combo1")->setCurrentIndex(choice);
        control<QPushButton>("Command1")->click();
        if (!form.timer(QStringLiteral("Timer1"))->isActive()) {
            std::fputs("wq-bench: the period did not start\n", stderr);
            std::exit(2);
        }
    }

    wq::drill::Drill &drill() { return form.drill(); }

    wq::test::FakeDialogs dialogs;
    Form1 form;
};

double percentile(const std::vector<double> &sorted, double fraction)
{
    // Nearest rank: the smallest sample with at least `fraction` of the samples at or below it.
    const auto rank = std::size_t(std::ceil(fraction * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// From a correct key's event until the window has repainted Image3 with the next letter's
// picture, read and decoded from disk by the drill; the first 20 keys warm up and are not counted.
// After each key (outside the timing) the window's own backing store is compared with the
// picture of the letter now drawn, and the event loop runs once so that the timers do what they
// do between real keys.
int measureKeys(int count)
{
    Window window;
    auto *text1 = window.control("Text1");
    auto *image3 = window.control<wq::platform::PictureView>("Image3");
    const QRect box = image3->geometry();

    QHash<char, QImage> expected;
    for (const wq::drill::Letter &letter : wq::drill::kLetters) {
        const QImage picture(wq::pictures::PictureFolder(kProgramFolder).letterPath(letter.name));
        expected.insert(letter.name,
                        picture.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32));
    }

    window.startPeriod(kThirtyMinutes);
    QTest::qWait(200);

    constexpr int kWarmUp = 20;
    std::vector<double> samples;
    samples.reserve(std::size_t(count));
    int wrongPictures = 0;
    for (int i = 0; i < kWarmUp + count; ++i) {
        const int key = window.drill().state().ExpectedKey;
        const SteadyClock::time_point start = SteadyClock::now();
        QTest::keyClick(text1, Qt::Key(key));
        image3->repaint();
        const SteadyClock::time_point end = SteadyClock::now();
        if (i >= kWarmUp)
            samples.push_back(millisecondsBetween(start, end));

        const QImage shown =
            window.form.screen()
                ->grabWindow(window.form.winId(), box.x(), box.y(), box.width(), box.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        if (shown != expected.value(window.drill().shownLetter()))
            ++wrongPictures;
        QCoreApplication::processEvents();
    }

    std::sort(samples.begin(), samples.end());
    print("keys_count", double(samples.size()));
    print("keys_p50_ms", percentile(samples, 0.50));
    print("keys_p99_ms", percentile(samples, 0.99));
    print("keys_max_ms", samples.back());
    print("keys_wrong_pictures", wrongPictures);
    return 0;
}

// The longest period, 18,000 ticks of Timer1, with 100,000 keys: correct ones, wrong ones, Esc
// and auto-repeat floods. The timers stay active but the event loop never runs, so they never
// fire on their own: the ticks and Timer2's hiding are called here, in the order real time would
// bring them, and posted paints are delivered after every tick. An independent tally of every
// key is compared with the drill's counts, its summary and its result labels at the end.
int simulatePeriod()
{
    constexpr int kTicks = 18000;
    constexpr int kKeys = 100000;
    constexpr int kTimer2Ticks = 10; // Timer2's second, in ticks of Timer1

    Window window;
    auto *text1 = window.control("Text1");
    window.startPeriod(kThirtyMinutes);
    QCoreApplication::sendPostedEvents();
    const long before = residentKb();
    const long liveBefore = trimmedResidentKb();

    std::mt19937 generator(20060404);
    const auto chance = [&](int below) {
        return std::uniform_int_distribution<int>(0, 99)(generator) < below;
    };
    // A key other than the expected one: another letter (x and z too) or a digit.
    const auto wrongKeyFor = [&](int expectedCode) {
        for (;;) {
            const int pick = std::uniform_int_distribution<int>(0, 35)(generator);
            const int code = pick < 26 ? Qt::Key_A + pick : Qt::Key_0 + (pick - 26);
            if (code != expectedCode)
                return code;
        }
    };

    std::int64_t correct = 0, wrong = 0;
    int ticks = 0, sent = 0;
    int timer2StartedAt = -1; // tick at which the drill last (re)started Timer2, -1: off
    int keysOfEachKind[4] = {};

    const auto tick = [&] {
        ++ticks;
        if (timer2StartedAt >= 0 && ticks - timer2StartedAt >= kTimer2Ticks) {
            window.drill().timer2Timer();
            timer2StartedAt = -1;
        }
        window.drill().timer1Timer();
        QCoreApplication::sendPostedEvents();
    };
    const auto send = [&](int qtKey, bool autoRepeat) {
        const int code = qtKey == Qt::Key_Escape ? kEscapeCode : qtKey;
        if (code == window.drill().state().ExpectedKey) {
            ++correct;
            timer2StartedAt = ticks;
        } else if (code == kEscapeCode) {
            wrong += 2;
        } else {
            ++wrong;
            timer2StartedAt = ticks;
        }
        const QString text =
            qtKey == Qt::Key_Escape ? QStringLiteral("\x1b") : QString(QChar(qtKey).toLower());
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text, autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text, autoRepeat);
        QCoreApplication::sendEvent(text1, &press);
        QCoreApplication::sendEvent(text1, &release);
        ++sent;
        // Tick n falls after key n * 100,000 / 18,000: the last tick after the last key.
        while (ticks < kTicks && std::int64_t(sent) * kTicks / kKeys > ticks)
            tick();
    };

    const SteadyClock::time_point start = SteadyClock::now();
    // Per thousand events: 12 floods of 10 to 60 keys (about 30 % of all keys), and of the
    // single keys 65 % correct, 28 % wrong and 7 % Esc.
    while (sent < kKeys) {
        const int roll = std::uniform_int_distribution<int>(0, 999)(generator);
        const int expectedCode = window.drill().state().ExpectedKey;
        if (roll < 12) {
            // A held key: one press and its auto-repeats, of the right key or of a wrong one.
            const int key = chance(50) ? expectedCode : wrongKeyFor(expectedCode);
            const int length =
                std::min(std::uniform_int_distribution<int>(10, 60)(generator), kKeys - sent);
            keysOfEachKind[3] += length;
            send(key, false);
            for (int i = 1; i < length; ++i)
                send(key, true);
        } else if (roll < 12 + 643) {
            ++keysOfEachKind[0];
            send(expectedCode, false);
        } else if (roll < 12 + 643 + 277) {
            ++keysOfEachKind[1];
            send(wrongKeyFor(expectedCode), false);
        } else {
            ++keysOfEachKind[2];
            send(Qt::Key_Escape, false);
        }
    }
    while (ticks < kTicks)
        tick();
    const double seconds = millisecondsBetween(start, SteadyClock::now()) / 1000.0;
    QCoreApplication::sendPostedEvents();
    const long after = residentKb();
    const long liveAfter = trimmedResidentKb();

    const wq::drill::DrillState &state = window.drill().state();
    const auto signedText = [](std::int64_t value) {
        return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value);
    };
    const QString summary =
        window.dialogs.messages.isEmpty() ? QString() : window.dialogs.messages.last().text;
    const bool exact =
        sent == kKeys && ticks == kTicks && state.CorrectCount == correct &&
        state.WrongCount == wrong && state.TimeLeft == 0 && window.dialogs.messages.size() == 1 &&
        summary.contains(QStringLiteral("正確 : ") + signedText(correct) +
                         QStringLiteral("\r\n")) &&
        summary.contains(QStringLiteral("錯誤 : ") + signedText(wrong) + QStringLiteral("\r\n")) &&
        window.control<QLabel>("Label4")->text() ==
            QStringLiteral("正確字數：") + signedText(correct) &&
        window.control<QLabel>("Label5")->text() ==
            QStringLiteral("錯誤字數：") + signedText(wrong) &&
        !window.form.timer(QStringLiteral("Timer1"))->isActive() &&
        window.control<QPushButton>("Command1")->isEnabled();
    if (!exact) {
        std::fprintf(stderr,
                     "wq-bench: counts differ: tally %lld correct, %lld wrong; drill %lld, %lld; "
                     "%d keys, %d ticks, time left %d, %lld messages\n",
                     static_cast<long long>(correct), static_cast<long long>(wrong),
                     static_cast<long long>(state.CorrectCount),
                     static_cast<long long>(state.WrongCount), sent, ticks, state.TimeLeft,
                     static_cast<long long>(window.dialogs.messages.size()));
    }

    print("period_seconds", seconds);
    print("period_exact", exact ? 1 : 0);
    print("period_correct", double(correct));
    print("period_wrong", double(wrong));
    print("period_keys_correct_single", keysOfEachKind[0]);
    print("period_keys_wrong_single", keysOfEachKind[1]);
    print("period_keys_escape", keysOfEachKind[2]);
    print("period_keys_in_floods", keysOfEachKind[3]);
    print("period_rss_before_kb", double(before));
    print("period_rss_after_kb", double(after));
    print("period_rss_growth_kb", double(after - before));
    print("period_live_before_kb", double(liveBefore));
    print("period_live_after_kb", double(liveAfter));
    print("period_live_growth_kb", double(liveAfter - liveBefore));
    return exact ? 0 : 1;
}

// CPU time of the whole process over `seconds` of wall time in the event loop, in percent of
// one core, after the window (and the period, when running) has settled for a second.
int measureCpu(bool running, int seconds)
{
    Window window;
    QTest::qWait(1000);
    if (running) {
        window.startPeriod(kThirtyMinutes);
        QTest::qWait(1000);
    }
    const int timeLeftBefore = window.drill().state().TimeLeft;
    const double cpuBefore = cpuSeconds();
    const SteadyClock::time_point start = SteadyClock::now();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = millisecondsBetween(start, SteadyClock::now()) / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;

    const char *name = running ? "cpu_running_percent" : "cpu_idle_percent";
    print(name, 100.0 * cpu / wall);
    print(running ? "cpu_running_ticks" : "cpu_idle_ticks",
          timeLeftBefore - window.drill().state().TimeLeft);
    return 0;
}

// From the click on Start to the summary box of a one-minute period, on the real timers.
int measureSixty()
{
    Window window;
    QTest::qWait(500);
    QElapsedTimer elapsed;
    qint64 lengthNs = -1;
    QEventLoop loop;
    window.dialogs.whileOpen = [&](const wq::test::FakeDialogs::Message &message) {
        if (lengthNs < 0 && message.text.startsWith(QStringLiteral("---------- TIME OVER"))) {
            lengthNs = elapsed.nsecsElapsed();
            loop.quit();
        }
    };
    // When each tick came, against its nominal time: the largest lateness says whether the
    // timer or the machine is to blame for a long period.
    std::vector<qint64> tickNs;
    tickNs.reserve(600);
    QObject::connect(window.form.timer(QStringLiteral("Timer1")), &QTimer::timeout, &loop,
                     [&] { tickNs.push_back(elapsed.nsecsElapsed()); });
    QTimer::singleShot(70000, &loop, &QEventLoop::quit);
    elapsed.start();
    window.startPeriod(kOneMinute);
    loop.exec();
    if (lengthNs < 0) {
        std::fputs("wq-bench: the one-minute period did not end within 70 s\n", stderr);
        return 1;
    }
    print("sixty_length_ms", lengthNs / 1e6);
    print("sixty_error_ms", std::abs(lengthNs / 1e6 - 60000.0));
    double latest = 0;
    for (std::size_t i = 0; i < tickNs.size(); ++i)
        latest = std::max(latest, tickNs[i] / 1e6 - 100.0 * double(i + 1));
    print("sixty_ticks", double(tickNs.size()));
    print("sixty_latest_tick_ms", latest);
    return 0;
}

int usage()
{
    std::fputs("usage: wq-bench keys [COUNT] | period | cpu-idle SECONDS | cpu-running SECONDS | "
               "sixty\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("wq-bench"));
    wq::app::installFontSubstitutes(kProgramFolder);

    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const int number = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "keys")
        return measureKeys(number > 0 ? number : 2000);
    if (mode == "period")
        return simulatePeriod();
    if ((mode == "cpu-idle" || mode == "cpu-running") && number > 0)
        return measureCpu(mode == "cpu-running", number);
    if (mode == "sixty")
        return measureSixty();
    return usage();
}
