// The accessible face of drop-down lists: the name is the list's label (accessibleName), the
// value and the read-only text its chosen entry (so a screen reader reads the choice without
// opening the list), its one child the list of entries; "press" and "showMenu" open it.
#include "gui/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

// Wraps a QComboBox with the ComboBox role and adds a text interface that shows only the chosen
// entry.
class DropDownAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DropDownAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // Qt asks through this cast whether the text interface exists; every other interface type goes
    // to the widget base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The chosen entry as a text that can be read but not selected or changed.
    QString text(int startOffset, int endOffset) const override {
        // With currentText "Large", offsets 1 and 3 give mid(1, 2), which is "ar".
        return box()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->currentText().size()); }
    // The cursor stays at 0, there is never a selection, and every setter does nothing, which
    // keeps the text read-only.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Each offset is reported as an empty run with no attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    int childCount() const override { return 1; }
    // The one child is the popup's item view; indexOfChild accepts it only by that same view
    // object.
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QAccessibleInterface* focusChild() const override {
        // Focus goes to the entries only while the popup is showing.
        return box()->view()->isVisible() ? child(0) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // Without an accessibleName, the chosen entry doubles as the name.
            const QString name = box()->accessibleName();
            return name.isEmpty() ? box()->currentText() : name;
        }
        if (t == QAccessible::Value) return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Expanded follows the popup's visibility, so it changes each time the list opens or
        // closes.
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        // Both actions toggle the popup, closing it when it is showing; any other action name is
        // ignored.
        if (name != showMenuAction() && name != pressAction()) return;
        if (box()->view()->isVisible()) box()->hidePopup();
        else box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* DropDownFactory(const QString& className, QObject* object) {
    // Only the QComboBox class name on a widget gets the wrapper; anything else returns null so
    // Qt's other factories are asked.
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType()) return nullptr;
    return new DropDownAccessible(static_cast<QComboBox*>(object));
}

}  // namespace

void InstallAccessibleNames() {
    // The flag lets repeated calls register the factory a single time.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(DropDownFactory);
}
