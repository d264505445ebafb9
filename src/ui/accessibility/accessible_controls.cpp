#include "ui/accessibility/accessible_controls.h"

#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QMetaObject>
#include <QWidget>

namespace korvell {

namespace {

constexpr const char* kScratchProperty = "korvellScratch";

// A link label: spoken as a link by its caption (or its accessible name where it has no
// caption), with the press action running the same command as a click.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? Link()->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Queued: the command may open a modal dialog, and the request may come from an
        // assistive technology waiting on the other end of the bus.
        QMetaObject::invokeMethod(Link(), &LinkLabel::Activate, Qt::QueuedConnection);
    }

private:
    LinkLabel* Link() const { return static_cast<LinkLabel*>(widget()); }
};

// A picture surface: a picture named by its role, described by what it currently shows.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(PictureSurface* surface)
        : QAccessibleWidget(surface, QAccessible::Graphic) {}

    // The markers drawn over a surface are part of its picture.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Description) {
            const QString spoken = static_cast<PictureSurface*>(widget())->SpokenDescription();
            if (!spoken.isEmpty()) {
                return spoken;
            }
        }
        return QAccessibleWidget::text(kind);
    }
};

bool IsListedChild(const QObject* object) {
    const auto* child = qobject_cast<const QWidget*>(object);
    return child != nullptr && !child->isWindow() &&
           qobject_cast<const QFocusFrame*>(child) == nullptr && !IsScratch(child);
}

// A window or panel with scratch controls among its children: lists every child but those.
class ScratchHidingAccessible : public QAccessibleWidget {
public:
    explicit ScratchHidingAccessible(QWidget* widget)
        : QAccessibleWidget(widget,
                            widget->isWindow() ? QAccessible::Window : QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(Listed().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> listed = Listed();
        if (index < 0 || index >= listed.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(listed.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        return static_cast<int>(Listed().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Listed() const {
        QList<QWidget*> listed;
        for (QObject* object : widget()->children()) {
            if (IsListedChild(object)) {
                listed.append(static_cast<QWidget*>(object));
            }
        }
        return listed;
    }
};

bool HasScratchChild(const QWidget* widget) {
    for (const QObject* object : widget->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child != nullptr && IsScratch(child)) {
            return true;
        }
    }
    return false;
}

QAccessibleInterface* ControlFactory(const QString& key, QObject* object) {
    // Answer only for the object's own class, before the toolkit's factory is asked for any of
    // its base classes.
    if (object == nullptr || !object->isWidgetType() ||
        key != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* link = qobject_cast<LinkLabel*>(widget)) {
        return new LinkAccessible(link);
    }
    if (auto* surface = qobject_cast<PictureSurface*>(widget)) {
        return new SurfaceAccessible(surface);
    }
    if (HasScratchChild(widget)) {
        return new ScratchHidingAccessible(widget);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    (void)installed;
}

void MarkAsScratch(QWidget* control) {
    control->setFocusPolicy(Qt::NoFocus);
    control->setProperty(kScratchProperty, true);
}

bool IsScratch(const QWidget* control) {
    return control->property(kScratchProperty).toBool();
}

QString SpokenColour(PackedColor colour) {
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    const auto hex = [](int v) { return QString::number(v, 16).rightJustified(2, u'0').toUpper(); };
    return QStringLiteral("red %1, green %2, blue %3 (#%4%5%6)")
        .arg(red)
        .arg(green)
        .arg(blue)
        .arg(hex(red), hex(green), hex(blue));
}

} // namespace korvell
