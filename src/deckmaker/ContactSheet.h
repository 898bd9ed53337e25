#pragma once
// The preview a learner looks at before playing (--preview FILE.png): the 24 letter pictures on
// one sheet, in the drill's letter order, six to a row, each under its letter. Needs a
// QGuiApplication (the letters' font).

#include "LookAlike.h"

#include <QImage>
#include <QList>

namespace wq::deckmaker {

inline constexpr int kSheetColumns = 6;
// The pictures on the sheet, as a share of their size in the drill.
inline constexpr double kSheetScale = 0.4;

QImage contactSheet(const QList<LetterPicture> &pictures);

// Where the picture of the letter at `index` lies on the sheet.
QRect sheetCell(int index);

} // namespace wq::deckmaker
