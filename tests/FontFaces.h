#pragma once
// The designed families and the faces that may draw each, best first: the build's subset, the
// Debian face it is cut from, the family itself where it is installed, and its Windows name.

#include <QString>
#include <QStringList>

namespace wq::test {

inline const QString kMing = QStringLiteral("新細明體");
inline const QString kKai = QStringLiteral("標楷體");
inline const QString kHeavyMing = QStringLiteral("王漢宗特明體繁");

inline const QStringList kMingFaces = {QStringLiteral("AR PL UMing TW Drill Subset"),
                                       QStringLiteral("AR PL UMing TW"), kMing,
                                       QStringLiteral("PMingLiU")};
inline const QStringList kKaiFaces = {QStringLiteral("AR PL UKai TW Drill Subset"),
                                      QStringLiteral("AR PL UKai TW"), kKai,
                                      QStringLiteral("DFKai-SB")};
inline const QStringList kHeavyMingFaces = {QStringLiteral("WQ Drill Heavy Ming"),
                                            QStringLiteral("Noto Serif CJK TC"), kHeavyMing};

} // namespace wq::test
