// A style over the application's own that widens the click area of a check box to the widget.
// The toolkit takes the same area for hits and for the accessible extent.
#include "gui/whole_check_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

class WholeCheckBoxStyle : public QProxyStyle {
public:
    // Without a base style of its own: the application's style draws everything else.
    WholeCheckBoxStyle() = default;

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        if (element == SE_CheckBoxClickRect && option) return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

}  // namespace

void MakeWholeCheckBox(QCheckBox* box) {
    static WholeCheckBoxStyle* style = [] {
        auto* made = new WholeCheckBoxStyle;
        made->setParent(qApp);
        return made;
    }();
    box->setStyle(style);
}
