/*
 * Gives Qt a factory that picks the accessible interface for two widget classes by name and
 * declines every other object, which leaves the choice to Qt.
 */
#include "AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace wq::app {
namespace {

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // The name is compared in full, namespace included, so renaming the class means changing this
    // string.
    if (className == QLatin1String("wq::platform::PictureView"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("wq::app::Form1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    QAccessible::installFactory(accessibleFor);
}

} // namespace wq::app
