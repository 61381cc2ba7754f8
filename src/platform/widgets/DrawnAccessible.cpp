// The accessibility interface of the drawn controls, installed once for the whole program.
#include "platform/widgets/DrawnAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace a11y {
namespace {

// Keeps one program-wide table from a control to the role and callbacks it declared, and builds
// accessibility interfaces from it. describe() fills the table and, on its first call, installs
// factory(); when the toolkit asks about an object, factory() looks it up and wraps a copy of its
// entry in a DrawnInterface. The callbacks run at each query, so the text read is the current one.
// Decorative pictures are marked by a property on the widget, not in the table, and an interface
// built here leaves them out of its children.
struct Drawn {
    QAccessible::Role role;
    std::function<QString()> shown;
    std::function<void()> press;
};

// Keyed by address alone, so an entry must not outlive its object; describe() arranges the
// removal.
QHash<const QObject*, Drawn>& registry() {
    static QHash<const QObject*, Drawn> drawn;
    return drawn;
}

class DrawnInterface : public QAccessibleWidget {
public:
    DrawnInterface(QWidget* widget, const Drawn& drawn)
        : QAccessibleWidget(widget, drawn.role), m_drawn(drawn) {}

    QString text(QAccessible::Text t) const override {
        // The provider is optional: without one the text is empty, and a name query falls through
        // to the hint.
        const QString shown = m_drawn.shown ? m_drawn.shown() : QString();
        switch (t) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (!shown.isEmpty())
                return shown;
            return widget()->toolTip();
        case QAccessible::Value:
            return shown;
        case QAccessible::Description:
            return widget()->accessibleDescription().isEmpty() ? widget()->toolTip()
                                                               : widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // A window's children as screen readers see them: without its decorative pictures.
    int childCount() const override { return int(shownChildren().size()); }
    // Indexes count only the children left after filtering. With three children and the middle one
    // decorative, childCount() is 2 and child(1) is the third widget.
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> shown = shownChildren();
        return index >= 0 && index < shown.size() ? shown[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The cast only matches the list's element type; pointers are compared, nothing is
        // changed. A decorative child gives -1.
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (m_drawn.press)
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && m_drawn.press) {
            // A press on a disabled control is swallowed here, not passed on to the base class.
            if (widget()->isEnabled())
                m_drawn.press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QList<QAccessibleInterface*> shownChildren() const {
        QList<QAccessibleInterface*> shown;
        // The base versions are named explicitly: the overrides call this method, so an
        // unqualified call would recurse without end.
        const int all = QAccessibleWidget::childCount();
        for (int i = 0; i < all; ++i) {
            QAccessibleInterface* face = QAccessibleWidget::child(i);
            if (face && !isDecorative(face->object()))
                shown << face;
        }
        return shown;
    }

    // A copy, so an interface already built keeps its callbacks even if describe() is called again
    // for the control.
    Drawn m_drawn;
};

const char decorativeProperty[] = "kovaltDecorative";

// A control's name, else the caption of the label that names it (a drop-down box is read by its
// text on this platform, and by that label when it holds none).
QString captionOf(QWidget* widget) {
    const QString name = nameOf(widget);
    if (!name.isEmpty())
        return name;
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (QWidget* parent = widget->parentWidget()) {
        // Only labels that are siblings of the widget are searched, and the first whose buddy it
        // is wins; a label inside another container is not found.
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == widget)
                return label->text();
        }
    }
    return {};
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    // Null tells the toolkit that this factory has no answer, so it goes on to its other
    // interfaces. The cast below relies on the isWidgetType() test.
    const auto found = registry().constFind(object);
    if (found == registry().constEnd() || !object->isWidgetType())
        return nullptr;
    return new DrawnInterface(static_cast<QWidget*>(object), *found);
}

} // namespace

void describe(QWidget* control, QAccessible::Role role, std::function<QString()> shown,
              std::function<void()> press) {
    // The static's initialiser runs once, so later calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    // A second call for the same control replaces its entry.
    registry().insert(control, {role, std::move(shown), std::move(press)});
    // The pointer serves only as a key here, as the widget part is already gone when destroyed()
    // is emitted. Without the removal, a new object at the same address would inherit the old role
    // and callbacks.
    QObject::connect(control, &QObject::destroyed, [control] { registry().remove(control); });
}

void shownTextChanged(QWidget* control) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent name(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

void captionedValue(QLabel* value, const QLabel* caption) {
    // The callback lives with the value's entry, but the caption may be deleted first; the guarded
    // pointer then turns null and "Total: 12" is read as "12".
    QPointer<const QLabel> captionAlive(caption);
    describe(value, QAccessible::StaticText, [value, captionAlive] {
        const QString shown = value->text();
        return captionAlive ? captionAlive->text() + QStringLiteral(": ") + shown : shown;
    });
}

void setDecorative(QWidget* picture) {
    picture->setProperty(decorativeProperty, true);
    picture->setAccessibleName(QString());
}

bool isDecorative(const QObject* object) {
    // An object without the property yields an invalid variant, which converts to false.
    return object && object->property(decorativeProperty).toBool();
}

QString nameOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Safe to repeat: widgets that already have a name or a decorative mark are skipped. The tests run
// in order, so a picture label with a hint is named by it and not hidden.
void nameUnnamed(QWidget* window) {
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (isDecorative(widget) || !widget->accessibleName().isEmpty() || !nameOf(widget).isEmpty())
            continue;
        if (!widget->toolTip().isEmpty()) {
            widget->setAccessibleName(widget->toolTip());
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label && !label->pixmap().isNull()) {
            setDecorative(widget);
            continue;
        }
        if (const auto* bar = qobject_cast<const QScrollBar*>(widget)) {
            widget->setAccessibleName(bar->orientation() == Qt::Vertical
                                          ? QStringLiteral("Vertical scroll bar")
                                          : QStringLiteral("Horizontal scroll bar"));
            continue;
        }
        // The parts a control is built of (a drop-down box's edit, a text box's page) share its name.
        if (QWidget* owner = widget->parentWidget(); owner && owner != window) {
            // Direct children of the window never get here, so they do not take the window's own
            // name.
            const QString ownerName = captionOf(owner);
            if (!ownerName.isEmpty())
                widget->setAccessibleName(ownerName);
        }
    }
}

} // namespace a11y
