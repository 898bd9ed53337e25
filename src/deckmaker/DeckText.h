#pragma once
// The language wq-drill-deck speaks: its messages are written in English in the code, through
// DeckText::tr(), and translated with Qt's own tools (translations/wq-drill-deck_zh_TW.ts, made
// into a catalogue at build time and built into the program). One language per line, chosen
// from the locale: Traditional Chinese for every Chinese locale, English otherwise.

#include <QCoreApplication>
#include <QLocale>

namespace wq::deckmaker {

class DeckText
{
    Q_DECLARE_TR_FUNCTIONS(DeckText)

public:
    // Loads the catalogue for the locale's language, or none for English; replaces the one
    // loaded before. Needs a QCoreApplication. Returns whether the language is Chinese.
    static bool useLanguageOf(const QLocale &locale);
};

} // namespace wq::deckmaker
