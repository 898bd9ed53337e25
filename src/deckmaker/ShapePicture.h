#pragma once
// A letter's picture: its shapes drawn large, black on the deck's paper colour, several shapes
// spaced evenly over a grid, each centred in its cell. Every picture is drawn in one face: the
// drill's Kai face where it has every character of the picture, otherwise one installed face that
// has them all (pictureFace), so that no picture mixes brush strokes with another style. Before
// anything is drawn, checkShapes() refuses what would not show: shapes too many or too long to be
// read at the picture's size, a character no installed font can draw (Qt would draw an empty box)
// and a character that draws nothing at all. Needs a QGuiApplication (fonts).

#include "DeckProblem.h"
#include "ShapeFile.h"
#include "pictures/Deck.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace wq::deckmaker {

// The drill's picture box: a picture of this size is shown as it is, unscaled.
inline constexpr QSize kPictureSize = pictures::kLetterPictureSize;
// Smallest and largest font size, in pixels, a shape is drawn at. Below the smallest, a Kai
// character of many strokes is hard to read; the largest leaves a margin around a single shape.
inline constexpr int kMinPixelSize = 40;
inline constexpr int kMaxPixelSize = 340;

// The font the drill's pictures use: the drill's 標楷體, or its Kai substitute, at that size.
QFont shapeFont(int pixelSize);

// The first installed face of the Kai family and its stand-ins, or empty text when none is.
QString installedKaiFace();

// Whether a face has a glyph of its own for every character of the shapes.
bool faceHasEvery(const QString &family, const QStringList &shapes);

// The one face a picture of these shapes is drawn in: the installed Kai face when it has every
// character, else the first installed face that has them all (the stand-ins of the drill's other
// families first, then every installed family by name). Empty text when no one face has them
// all: the picture is then drawn in the Kai face with Qt's per-character fallback.
// A face the learner named (--font) comes first: used where it has every character, and always
// for a picture with a Private Use character.
QString pictureFace(const QStringList &shapes, const QString &namedFace = {});

// The font a picture is drawn in: the face alone (no other face fills in for a character), or
// shapeFont() for an empty face.
QFont pictureFont(const QString &face, int pixelSize);

struct ShapeLayout
{
    int pixelSize = 0;      // one size for every shape of the picture
    QList<QPointF> centres; // where each shape's ink is centred, in picture pixels
};

// The grid (columns and rows) that lets the shapes be largest, rows filled left to right and a
// short last row centred.
// `face` as pictureFace() gives it; without it, the face is chosen for the shapes.
ShapeLayout layOutShapes(const QStringList &shapes, const QString &face);
ShapeLayout layOutShapes(const QStringList &shapes);

// Problems of one letter's line, each naming the line; empty when its picture can be drawn.
QList<DeckProblem> checkShapes(const LetterShapes &letter, const QString &face);
QList<DeckProblem> checkShapes(const LetterShapes &letter);

QImage drawLetterPicture(const QStringList &shapes, const QString &face);
QImage drawLetterPicture(const QStringList &shapes);

} // namespace wq::deckmaker
