/*
 * Adapts panels and up-downs to Qt's accessibility layer. The controls call the installer, which
 * registers one factory; Qt hands that factory a class name and an object and gets back the
 * matching adapter. An adapter keeps no copy of caption, position or range but asks its control at
 * each query, and presses and value changes go back through the control's own methods.
 */
#include "accessible.h"

#include "panel.h"
#include "updown.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace controls {

namespace {

class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel *panel) : QAccessibleWidget(panel, panel->accessibleRole()) {}

    Panel *panel() const { return static_cast<Panel *>(widget()); }

    // Asked of the panel each time, because the base class keeps the role it was constructed with
    // and the owner may set another later.
    QAccessible::Role role() const override { return panel()->accessibleRole(); }

    // A blank panel is not there for the eye, nor for the reader.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (panel()->isBlank())
            s.invisible = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && panel()->accessibleName().isEmpty())
            return panel()->caption();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return panel()->isClickable() ? QStringList{pressAction()} : QStringList();
    }

    // Queued on the panel itself, so Qt drops the call if the panel is destroyed first.
    void doAction(const QString &action) override
    {
        // After the call, as a button's press: a click that opens a modal box
        // would keep the screen reader waiting for the answer until it closes.
        if (action == pressAction() && panel()->isEnabled())
            QMetaObject::invokeMethod(panel(), &Panel::click, Qt::QueuedConnection);
    }
};

class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown *upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    UpDown *upDown() const { return static_cast<UpDown *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // With two base classes, the untyped pointer must address the value interface part of this
        // object, hence the cast before it is returned.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return upDown()->position(); }
    void setCurrentValue(const QVariant &value) override
    {
        // setPosition() takes any number, so the range is held here: with 0 to 100, a request for
        // 250 gives 100.
        if (upDown()->isEnabled())
            upDown()->setPosition(std::clamp(value.toInt(), upDown()->min(), upDown()->max()));
    }
    QVariant maximumValue() const override { return upDown()->max(); }
    QVariant minimumValue() const override { return upDown()->min(); }
    QVariant minimumStepSize() const override { return upDown()->increment(); }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }

    // No check for a disabled control is needed here, as stepBy() makes it.
    void doAction(const QString &action) override
    {
        if (action == increaseAction())
            upDown()->stepBy(1);
        else if (action == decreaseAction())
            upDown()->stepBy(-1);
    }
};

QAccessibleInterface *controlsFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("controls::Panel")) {
        if (auto *panel = qobject_cast<Panel *>(object))
            return new PanelAccessible(panel);
    } else if (key == QLatin1String("controls::UpDown")) {
        if (auto *upDown = qobject_cast<UpDown *>(object))
            return new UpDownAccessible(upDown);
    }
    // Null tells Qt that this factory does not know the class, and it goes on looking elsewhere.
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // The initialiser of a local static runs once, at the first call, however many controls are
    // constructed.
    static const bool installed = [] {
        QAccessible::installFactory(controlsFactory);
        return true;
    }();
    (void)installed;
}

} // namespace controls
