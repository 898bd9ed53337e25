/*
 * Picks two facts out of the compositor's JSON list of workspaces: the size of the one showing on
 * a given output, and the output of the focused one. Both functions work on the bytes alone, and
 * bytes that don't parse give the empty result.
 */
#include "platform/window/WorkArea.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wq::platform {

std::optional<QSize> workspaceArea(const QByteArray &workspaces, const QString &output)
{
    const QJsonDocument document = QJsonDocument::fromJson(workspaces);
    if (!document.isArray())
        return std::nullopt;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject workspace = value.toObject();
        if (workspace.value(QLatin1String("output")).toString() != output ||
            !workspace.value(QLatin1String("visible")).toBool())
            continue;
        const QJsonObject rect = workspace.value(QLatin1String("rect")).toObject();
        const QSize size(rect.value(QLatin1String("width")).toInt(),
                         rect.value(QLatin1String("height")).toInt());
        // A missing or malformed rect reads as 0 x 0, and a side of zero or less also counts as
        // empty, so no caller gets a size without area.
        if (size.isEmpty())
            return std::nullopt;
        return size;
    }
    return std::nullopt;
}

QString focusedOutput(const QByteArray &workspaces)
{
    const QJsonDocument document = QJsonDocument::fromJson(workspaces);
    // A document that isn't an array yields an empty one here, so the loop is skipped.
    for (const QJsonValue &value : document.array()) {
        const QJsonObject workspace = value.toObject();
        if (workspace.value(QLatin1String("focused")).toBool())
            return workspace.value(QLatin1String("output")).toString();
    }
    return {};
}

} // namespace wq::platform
