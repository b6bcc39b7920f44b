/*
 * Drives the app's small controls with hand-made Qt events and compares what their handlers,
 * frames and pixels show afterwards. The pointer tests place a control inside a PressCounter, let
 * BindRecorder log into a Seen, then send events through Enter, Press and Leave; the parent's
 * count tells whether the control let a press through. The remaining tests set up a control or
 * picture directly and read its state back. Events are delivered synchronously, so each
 * expectation can follow the event without an event loop running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "app/Controls.h"
#include "app/GeometryPrinters.h"

namespace {

// A parent that counts the presses that reach it.
class PressCounter : public QWidget
{
  public:
    int intPresses = 0;

  protected:
    void mousePressEvent(QMouseEvent* objEvent) override
    {
        ++intPresses;
        // Accepting ends the press here, so it is counted once and goes no further up.
        objEvent->accept();
    }
};

void Enter(QWidget* objWidget)
{
    // The local, scene and global positions are all the same point, since the bound enter handlers
    // receive only the control.
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(objWidget, &event);
}

void Leave(QWidget* objWidget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(objWidget, &event);
}

// Sending through QApplication matters: it offers a mouse press that a widget ignores to the
// parent widget, which a direct call of the widget's handler would not do.
void Press(QWidget* objWidget, QPoint objAt, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(objAt), objWidget->mapToGlobal(objAt),
                      button, button, Qt::NoModifier);
    QApplication::sendEvent(objWidget, &event);
}

// What the pointer handlers of one control saw.
struct Seen
{
    QStringList clsEvents;
    QObject* objSender = nullptr;
};

// Works for any control whose handlers take a pointer to its own type. The handlers hold seen by
// reference, so it has to exist as long as events are sent to the control.
template <class T>
void BindRecorder(T* objControl, Seen& seen, bool blnClaim)
{
    objControl->BindMouseEnter([&seen](T* objSender) {
        seen.clsEvents.append(QStringLiteral("enter"));
        seen.objSender = objSender;
    });
    objControl->BindMouseExit([&seen](T* objSender) {
        seen.clsEvents.append(QStringLiteral("exit"));
        seen.objSender = objSender;
    });
    objControl->BindMouseDown([&seen, blnClaim](T* objSender, qint32 intX, qint32 intY) {
        seen.clsEvents.append(QStringLiteral("down %1,%2").arg(intX).arg(intY));
        seen.objSender = objSender;
        // The answer decides the press: true keeps it at the control, false lets the parent have
        // it.
        return blnClaim;
    });
}

// A press that the handler leaves unclaimed goes on to the parent; a claimed one stays. Enter and
// exit reach the handlers with the control itself.
template <class T>
void CheckPointerEvents()
{
    for (const bool blnClaim : {false, true}) {
        SCOPED_TRACE(blnClaim ? "claimed" : "unclaimed");
        PressCounter parent;
        // The parent owns the control and deletes it, so there is no delete here.
        auto* objControl = new T(&parent);
        objControl->setGeometry(0, 0, 40, 20);
        Seen seen;
        BindRecorder(objControl, seen, blnClaim);

        Enter(objControl);
        Press(objControl, QPoint(5, 7));
        Leave(objControl);
        EXPECT_EQ(seen.clsEvents, (QStringList{QStringLiteral("enter"), QStringLiteral("down 5,7"),
                                               QStringLiteral("exit")}));
        EXPECT_EQ(seen.objSender, objControl);
        // Unclaimed, the press at 5,7 is logged and then counted by the parent, giving 1; claimed,
        // it is logged all the same but the count stays 0.
        EXPECT_EQ(parent.intPresses, blnClaim ? 0 : 1);

        // Only the primary button reaches the handler.
        seen.clsEvents.clear();
        Press(objControl, QPoint(2, 2), Qt::RightButton);
        EXPECT_TRUE(seen.clsEvents.isEmpty());
    }
}

TEST(Controls, LabelReportsPointerAndClaimsPressOnlyWhenItsHandlerSaysSo)
{
    CheckPointerEvents<Label>();
}

TEST(Controls, CanvasReportsPointerAndClaimsPressOnlyWhenItsHandlerSaysSo)
{
    CheckPointerEvents<Canvas>();
}

TEST(Controls, CanvasWithoutPictureStillReportsPointerAndPresses)
{
    PressCounter parent;
    auto* objCanvas = new Canvas(&parent);
    objCanvas->setGeometry(0, 0, 14, 16);
    objCanvas->SetBackdrop(QPixmap());
    Seen seen;
    BindRecorder(objCanvas, seen, false);
    parent.show();
    // Grabbing runs the paint code at once, without waiting for a paint event; the image itself is
    // not needed.
    objCanvas->grab();  // draws without a picture
    Enter(objCanvas);
    Press(objCanvas, QPoint(7, 8));
    Leave(objCanvas);
    EXPECT_EQ(seen.clsEvents, (QStringList{QStringLiteral("enter"), QStringLiteral("down 7,8"),
                                           QStringLiteral("exit")}));
}

TEST(Controls, UnboundControlsPassPressesOn)
{
    PressCounter parent;
    auto* objLabel = new Label(&parent);
    auto* objCanvas = new Canvas(&parent);
    objLabel->setGeometry(0, 0, 40, 20);
    objCanvas->setGeometry(50, 0, 14, 16);
    EXPECT_FALSE(objLabel->Handlers().Bound());
    Enter(objLabel);
    Leave(objLabel);
    Press(objLabel, QPoint(1, 1));
    Press(objCanvas, QPoint(1, 1));
    // One press from the label and one from the canvas.
    EXPECT_EQ(parent.intPresses, 2);
}

TEST(Controls, TextFieldReportsEnterAndExit)
{
    TextField field;
    QStringList clsEvents;
    field.BindMouseEnter([&clsEvents](TextField*) { clsEvents.append(QStringLiteral("enter")); });
    field.BindMouseExit([&clsEvents](TextField*) { clsEvents.append(QStringLiteral("exit")); });
    Enter(&field);
    Leave(&field);
    EXPECT_EQ(clsEvents, (QStringList{QStringLiteral("enter"), QStringLiteral("exit")}));
}

TEST(Controls, LabelShowsMarkupAsPlainText)
{
    Label label;
    label.setText(QStringLiteral("<b>Ana</b> & <i>Bo</i>"));
    // A label in Qt's default format guesses from the text whether it is markup. The format is
    // what proves the tags are not interpreted, since text() returns the string as set either way.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), QStringLiteral("<b>Ana</b> & <i>Bo</i>"));
}

TEST(Controls, ComboBoxKeyDownHandlerDecidesWhetherTheListSeesTheKey)
{
    for (const bool blnConsume : {true, false}) {
        SCOPED_TRACE(blnConsume ? "consumed" : "passed on");
        ComboBox combo;
        combo.addItems({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        combo.setCurrentIndex(0);
        QStringList clsKeys;
        combo.BindKeyDown([&clsKeys, blnConsume](ComboBox*, const QString& strKey) {
            clsKeys.append(strKey);
            return blnConsume;
        });
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&combo, &down);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
        QApplication::sendEvent(&combo, &letter);
        // The Down key carries no text, so it arrives as an empty string, while G arrives as "g".
        // Both calls are logged whatever the handler answers.
        EXPECT_EQ(clsKeys, (QStringList{QString(), QStringLiteral("g")}));
        if (blnConsume) {
            EXPECT_EQ(combo.currentIndex(), 0);
        } else {
            // Either key may move the selection, so only leaving "alpha" is required, not a
            // particular entry.
            EXPECT_NE(combo.currentIndex(), 0);
        }
    }
}

TEST(Controls, LineFrameHoldsBothEndPoints)
{
    struct Case
    {
        QPoint objStart;
        QPoint objEnd;
        QRect objFrame;
    };

    // The frame starts at the smaller x and y and spans the differences, but at least 1 each way:
    // 20 to 746 at y 134 gives 726 by 1, and a single point gives 1 by 1.
    const Case cases[] = {
        {{20, 134}, {746, 134}, {20, 134, 726, 1}},
        {{746, 134}, {20, 134}, {20, 134, 726, 1}},
        {{5, 10}, {5, 40}, {5, 10, 1, 30}},
        {{10, 10}, {0, 0}, {0, 0, 10, 10}},
        {{7, 7}, {7, 7}, {7, 7, 1, 1}},
    };
    for (const Case& c : cases) {
        Line line;
        line.SetEndPoints(c.objStart, c.objEnd);
        EXPECT_EQ(line.geometry(), c.objFrame);
        // The ends keep their order even when the frame is the same: the second case still starts
        // at x 746.
        EXPECT_EQ(line.StartPoint(), c.objStart);
        EXPECT_EQ(line.EndPoint(), c.objEnd);
    }
}

TEST(Controls, LineAndRectangleDrawTheirColours)
{
    QWidget parent;
    parent.resize(100, 100);
    auto* objLine = new Line(&parent);
    objLine->SetEndPoints(QPoint(10, 5), QPoint(60, 5));
    objLine->SetLineColor(QColor(0, 0, 0));
    auto* objRect = new Rectangle(&parent);
    objRect->setGeometry(10, 20, 30, 10);
    objRect->SetFillColor(QColor(0xE0, 0xE0, 0xE0));

    const QImage objLineImage = objLine->grab().toImage();
    // From x 10 to x 60 is 50 pixels, so column 49 is the last one. The sizes hold at a device
    // pixel ratio of 1.
    EXPECT_EQ(objLineImage.size(), QSize(50, 1));
    EXPECT_EQ(objLineImage.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(objLineImage.pixelColor(49, 0), QColor(0, 0, 0));
    const QImage objRectImage = objRect->grab().toImage();
    EXPECT_EQ(objRectImage.pixelColor(0, 0), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(objRectImage.pixelColor(29, 9), QColor(0xE0, 0xE0, 0xE0));
}

TEST(Controls, SharedPictureRetriesUntilReadThenKeepsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strPath = dir.filePath(QStringLiteral("saveto.png"));
    SharedPicture picture(strPath);
    // A failed read must not be remembered, or the request after the file is written would still
    // give a null picture.
    EXPECT_TRUE(picture.Picture().isNull()) << "no file yet";

    QImage image(14, 16, QImage::Format_ARGB32);
    image.fill(QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(image.save(strPath));
    const QPixmap objFirst = picture.Picture();
    ASSERT_FALSE(objFirst.isNull()) << "read on the next request";
    EXPECT_EQ(objFirst.size(), QSize(14, 16));

    ASSERT_TRUE(QFile::remove(strPath));
    const QPixmap objSecond = picture.Picture();
    // Copies of one pixmap share a cache key, while a fresh read would get a new one. With the
    // file gone, the picture can only come from memory.
    EXPECT_EQ(objSecond.cacheKey(), objFirst.cacheKey()) << "kept and shared once read";
}

TEST(Controls, SaveIconPictureIsBundledAndShared)
{
    const QPixmap objIcon = SaveIconPicture();
    ASSERT_FALSE(objIcon.isNull());
    EXPECT_EQ(objIcon.size(), QSize(14, 16));
    EXPECT_EQ(SaveIconPicture().cacheKey(), objIcon.cacheKey());
}

}  // namespace
