#pragma once

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <utility>

// The control kinds of the main window that Qt has no exact counterpart for. Each reports the
// events that the window binds handlers to: the pointer entering and leaving it, and a press of
// the primary mouse button at a position inside it. A control without a bound handler behaves
// like its Qt base class.
//
// A mouse-down handler gives back whether it claims the press: true keeps the press at the
// control, false leaves it unclaimed, so that it goes on to the control's parent as in Qt.

// Handlers bound to the pointer events of one control of kind T.
template <class T>
struct PointerHandlers
{
    std::function<void(T*)> fncMouseEnter;
    std::function<void(T*)> fncMouseExit;
    std::function<bool(T*, qint32, qint32)> fncMouseDown;

    bool Bound() const { return fncMouseEnter || fncMouseExit || fncMouseDown; }
};

// A text label: one line unless made multi-line, plain text only (a text from a backup never
// turns into markup).
class Label : public QLabel
{
    Q_OBJECT

  public:
    explicit Label(QWidget* objParent = nullptr);

    void BindMouseEnter(std::function<void(Label*)> fncHandler);
    void BindMouseExit(std::function<void(Label*)> fncHandler);
    void BindMouseDown(std::function<bool(Label*, qint32, qint32)> fncHandler);

    const PointerHandlers<Label>& Handlers() const { return objHandlers; }

  protected:
    void enterEvent(QEnterEvent* objEvent) override;
    void leaveEvent(QEvent* objEvent) override;
    void mousePressEvent(QMouseEvent* objEvent) override;

  private:
    PointerHandlers<Label> objHandlers;
};

// A one-line text field. The window's fields are read-only: they take the keyboard focus but no
// typing.
class TextField : public QLineEdit
{
    Q_OBJECT

  public:
    explicit TextField(QWidget* objParent = nullptr);

    void BindMouseEnter(std::function<void(TextField*)> fncHandler);
    void BindMouseExit(std::function<void(TextField*)> fncHandler);

    const PointerHandlers<TextField>& Handlers() const { return objHandlers; }

  protected:
    void enterEvent(QEnterEvent* objEvent) override;
    void leaveEvent(QEvent* objEvent) override;

  private:
    PointerHandlers<TextField> objHandlers;
};

// A transparent area that shows a picture (its backdrop) at its top-left corner. Without a picture
// it draws nothing but still reports the pointer and presses.
class Canvas : public QWidget
{
    Q_OBJECT

  public:
    explicit Canvas(QWidget* objParent = nullptr);

    void SetBackdrop(const QPixmap& objPicture);

    const QPixmap& Backdrop() const { return objBackdrop; }

    void BindMouseEnter(std::function<void(Canvas*)> fncHandler);
    void BindMouseExit(std::function<void(Canvas*)> fncHandler);
    void BindMouseDown(std::function<bool(Canvas*, qint32, qint32)> fncHandler);

    const PointerHandlers<Canvas>& Handlers() const { return objHandlers; }

  protected:
    void paintEvent(QPaintEvent* objEvent) override;
    void enterEvent(QEnterEvent* objEvent) override;
    void leaveEvent(QEvent* objEvent) override;
    void mousePressEvent(QMouseEvent* objEvent) override;

  private:
    QPixmap objBackdrop;
    PointerHandlers<Canvas> objHandlers;
};

// A rectangle filled with one colour, without a border. Controls placed inside it are its
// children, so they are shown and hidden with it.
class Rectangle : public QWidget
{
    Q_OBJECT

  public:
    explicit Rectangle(QWidget* objParent = nullptr);

    void SetFillColor(const QColor& objColor);

    const QColor& FillColor() const { return objFill; }

  protected:
    void paintEvent(QPaintEvent* objEvent) override;

  private:
    QColor objFill = Qt::white;
};

// A straight line, one pixel wide, between two end points given in the parent's coordinates. End
// points lie on pixel edges like a control's frame: the line from (20, 134) to (746, 134) covers
// the pixels 20 to 745 of row 134, its frame QRect(20, 134, 726, 1).
class Line : public QWidget
{
    Q_OBJECT

  public:
    explicit Line(QWidget* objParent = nullptr);

    // Places the line; its frame follows the end points.
    void SetEndPoints(const QPoint& objStart, const QPoint& objEnd);

    QPoint StartPoint() const { return objFrom; }

    QPoint EndPoint() const { return objTo; }

    void SetLineColor(const QColor& objNewColor);

  protected:
    void paintEvent(QPaintEvent* objEvent) override;

  private:
    QPoint objFrom;
    QPoint objTo;
    QColor objColor = Qt::black;
};

// A drop-down list of texts. A key pressed while it has the focus goes first to the bound key-down
// handler (with the key's text); a handler that gives true keeps the key from the list.
class ComboBox : public QComboBox
{
    Q_OBJECT

  public:
    explicit ComboBox(QWidget* objParent = nullptr);

    void BindKeyDown(std::function<bool(ComboBox*, const QString&)> fncHandler);

    bool KeyDownBound() const { return static_cast<bool>(fncKeyDown); }

  protected:
    void keyPressEvent(QKeyEvent* objEvent) override;

  private:
    std::function<bool(ComboBox*, const QString&)> fncKeyDown;
};

// A picture read from a file on first request and then kept, so that every caller shares the
// same picture. A file that cannot be read gives a null picture, and the next request tries
// again.
class SharedPicture
{
  public:
    explicit SharedPicture(QString strPath) : strFilePath(std::move(strPath)) {}

    QPixmap Picture();

  private:
    QString strFilePath;
    QPixmap objPicture;
};

// The picture of the fourteen save icons (14 by 16 pixels), bundled with the application. A null
// picture when it cannot be read.
QPixmap SaveIconPicture();
