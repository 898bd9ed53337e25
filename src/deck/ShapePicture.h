#pragma once
// A letter's picture: its shapes drawn large in the drill's Kai face, black on the sample deck's
// paper colour, several shapes spaced evenly over a grid, each centred in its cell. Before
// anything is drawn, checkShapes() refuses what would not show: shapes too many or too long to
// be read at the picture's size, a character no installed font can draw (Qt would draw an empty
// box) and a character that draws nothing at all. Needs a QGuiApplication (fonts).

#include "DeckProblem.h"
#include "ShapeFile.h"
#include "pictures/Deck.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QStringList>

namespace wq::deck {

// The drill's picture box: a picture of this size is shown as it is, unscaled.
inline constexpr QSize kPictureSize = pictures::kLetterPictureSize;
// Smallest and largest font size, in pixels, a shape is drawn at. Below the smallest, a Kai
// character of many strokes is hard to read; the largest leaves a margin around a single shape.
inline constexpr int kMinPixelSize = 40;
inline constexpr int kMaxPixelSize = 340;

// The font the drill's pictures use: the drill's 標楷體, or its Kai substitute, at that size.
QFont shapeFont(int pixelSize);

struct ShapeLayout
{
    int pixelSize = 0;      // one size for every shape of the picture
    QList<QPointF> centres; // where each shape's ink is centred, in picture pixels
};

// The grid (columns and rows) that lets the shapes be largest, rows filled left to right and a
// short last row centred.
ShapeLayout layOutShapes(const QStringList &shapes);

// Problems of one letter's line, each naming the line; empty when its picture can be drawn.
QList<DeckProblem> checkShapes(const LetterShapes &letter);

QImage drawLetterPicture(const QStringList &shapes);

} // namespace wq::deck
