/*
 * Passes Qt's virtual event calls on to handlers bound by the window, and paints the simple
 * shapes. Enter and leave events go to the Qt base class first and then to the handler. Presses
 * and keys go to the handler first; the base class gets a press only when no handler was offered
 * it, and a key only when it was not claimed. Binding again replaces the earlier handler, and an
 * empty function removes it. Setters that change a painted shape store the value and ask for a
 * repaint, and the paint events draw from what is stored.
 */
#include "app/Controls.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>

namespace {

// Runs a bound mouse-down handler for a press of the primary button. Gives true when the press
// was offered to a handler (which then decided whether to claim it).
template <class T>
bool OfferPress(T* objControl, const PointerHandlers<T>& objHandlers, QMouseEvent* objEvent)
{
    if (!objHandlers.fncMouseDown || objEvent->button() != Qt::LeftButton) {
        return false;
    }
    const QPoint objAt = objEvent->position().toPoint();
    if (objHandlers.fncMouseDown(objControl, objAt.x(), objAt.y())) {
        objEvent->accept();
    } else {
        // An ignored press travels on to the parent widget. The result is still true, so the
        // caller does not also run the base class's own press handling.
        objEvent->ignore();
    }
    return true;
}

}  // namespace

Label::Label(QWidget* objParent) : QLabel(objParent)
{
    // QLabel's default guesses the format and would render a text such as "<b>x</b>" as bold; here
    // the tags stay visible as characters.
    setTextFormat(Qt::PlainText);
}

void Label::BindMouseEnter(std::function<void(Label*)> fncHandler)
{
    objHandlers.fncMouseEnter = std::move(fncHandler);
}

void Label::BindMouseExit(std::function<void(Label*)> fncHandler)
{
    objHandlers.fncMouseExit = std::move(fncHandler);
}

void Label::BindMouseDown(std::function<bool(Label*, qint32, qint32)> fncHandler)
{
    objHandlers.fncMouseDown = std::move(fncHandler);
}

void Label::enterEvent(QEnterEvent* objEvent)
{
    QLabel::enterEvent(objEvent);
    if (objHandlers.fncMouseEnter) {
        objHandlers.fncMouseEnter(this);
    }
}

void Label::leaveEvent(QEvent* objEvent)
{
    QLabel::leaveEvent(objEvent);
    if (objHandlers.fncMouseExit) {
        objHandlers.fncMouseExit(this);
    }
}

void Label::mousePressEvent(QMouseEvent* objEvent)
{
    // False means that no handler saw the press and the event is untouched, so the base class
    // treats it as usual.
    if (!OfferPress(this, objHandlers, objEvent)) {
        QLabel::mousePressEvent(objEvent);
    }
}

TextField::TextField(QWidget* objParent) : QLineEdit(objParent) {}

void TextField::BindMouseEnter(std::function<void(TextField*)> fncHandler)
{
    objHandlers.fncMouseEnter = std::move(fncHandler);
}

void TextField::BindMouseExit(std::function<void(TextField*)> fncHandler)
{
    objHandlers.fncMouseExit = std::move(fncHandler);
}

void TextField::enterEvent(QEnterEvent* objEvent)
{
    QLineEdit::enterEvent(objEvent);
    if (objHandlers.fncMouseEnter) {
        objHandlers.fncMouseEnter(this);
    }
}

void TextField::leaveEvent(QEvent* objEvent)
{
    QLineEdit::leaveEvent(objEvent);
    if (objHandlers.fncMouseExit) {
        objHandlers.fncMouseExit(this);
    }
}

Canvas::Canvas(QWidget* objParent) : QWidget(objParent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QPixmap& objPicture)
{
    // A null picture is allowed and clears the backdrop.
    objBackdrop = objPicture;
    update();
}

void Canvas::BindMouseEnter(std::function<void(Canvas*)> fncHandler)
{
    objHandlers.fncMouseEnter = std::move(fncHandler);
}

void Canvas::BindMouseExit(std::function<void(Canvas*)> fncHandler)
{
    objHandlers.fncMouseExit = std::move(fncHandler);
}

void Canvas::BindMouseDown(std::function<bool(Canvas*, qint32, qint32)> fncHandler)
{
    objHandlers.fncMouseDown = std::move(fncHandler);
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (objBackdrop.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, objBackdrop);
}

void Canvas::enterEvent(QEnterEvent* objEvent)
{
    QWidget::enterEvent(objEvent);
    if (objHandlers.fncMouseEnter) {
        objHandlers.fncMouseEnter(this);
    }
}

void Canvas::leaveEvent(QEvent* objEvent)
{
    QWidget::leaveEvent(objEvent);
    if (objHandlers.fncMouseExit) {
        objHandlers.fncMouseExit(this);
    }
}

void Canvas::mousePressEvent(QMouseEvent* objEvent)
{
    if (!OfferPress(this, objHandlers, objEvent)) {
        QWidget::mousePressEvent(objEvent);
    }
}

Rectangle::Rectangle(QWidget* objParent) : QWidget(objParent) {}

void Rectangle::SetFillColor(const QColor& objColor)
{
    objFill = objColor;
    update();
}

void Rectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), objFill);
}

Line::Line(QWidget* objParent) : QWidget(objParent) {}

void Line::SetEndPoints(const QPoint& objStart, const QPoint& objEnd)
{
    objFrom = objStart;
    objTo = objEnd;
    // End points lie on pixel edges, as a control's left + width does: a line from x 20 to x 746
    // ends where a control 726 wide at x 20 ends. The line is at least one pixel thick.
    const int intLeft = qMin(objStart.x(), objEnd.x());
    // The ends may come in either order. From (746, 134) to (20, 134) gives left 20, top 134,
    // width 726 and height max(1, 0) = 1.
    const int intTop = qMin(objStart.y(), objEnd.y());
    const int intWidth = qMax(1, qAbs(objEnd.x() - objStart.x()));
    const int intHeight = qMax(1, qAbs(objEnd.y() - objStart.y()));
    setGeometry(intLeft, intTop, intWidth, intHeight);
    // Needed besides setGeometry, which does not repaint when the frame stays the same: the two
    // diagonals of one square have equal frames but are different lines.
    update();
}

void Line::SetLineColor(const QColor& objNewColor)
{
    objColor = objNewColor;
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(objColor, 1));
    // The ends are in the parent's coordinates, and painting uses the widget's own, so its
    // position is taken off. The line from (20, 134) to (746, 134) is drawn from (0, 0) to (726,
    // 0); the last pixel falls outside the 726 wide widget and is clipped.
    painter.drawLine(objFrom - pos(), objTo - pos());
}

ComboBox::ComboBox(QWidget* objParent) : QComboBox(objParent) {}

void ComboBox::BindKeyDown(std::function<bool(ComboBox*, const QString&)> fncHandler)
{
    fncKeyDown = std::move(fncHandler);
}

void ComboBox::keyPressEvent(QKeyEvent* objEvent)
{
    // The text is empty for keys that produce no character, such as the arrows, so a handler must
    // cope with an empty string.
    if (fncKeyDown && fncKeyDown(this, objEvent->text())) {
        objEvent->accept();
        return;
    }
    QComboBox::keyPressEvent(objEvent);
}

QPixmap SharedPicture::Picture()
{
    if (objPicture.isNull()) {
        objPicture.load(strFilePath);
    }
    return objPicture;
}

QPixmap SaveIconPicture()
{
    // Made on the first call and not at program start, because a QPixmap may be used only once the
    // application object exists.
    static SharedPicture objSaveIcon(QStringLiteral(":/saveto.png"));
    return objSaveIcon.Picture();
}
