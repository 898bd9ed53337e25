/*
 * Keeps at most one translator installed and replaces it when the language is chosen again; with
 * none installed, tr() gives the English source text.
 */
#include "DeckText.h"

#include <QTranslator>

#include <memory>

namespace wq::deckmaker {

namespace {

std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool DeckText::useLanguageOf(const QLocale &locale)
{
    std::unique_ptr<QTranslator> &translator = installed();
    // Removed before the new choice is made, so a failed load also ends in English.
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    if (locale.language() != QLocale::Chinese)
        return false;
    auto chinese = std::make_unique<QTranslator>();
    // Built into the library by qt_add_translations (src/deckmaker/CMakeLists.txt).
    if (!chinese->load(QStringLiteral(":/i18n/wq-drill-deck_zh_TW.qm")))
        return false;
    QCoreApplication::installTranslator(chinese.get());
    // The application holds only a pointer; the static owner keeps the translator alive after this
    // call.
    translator = std::move(chinese);
    return true;
}

} // namespace wq::deckmaker
