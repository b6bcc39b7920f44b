/*
 * Reads and writes plain text on the desktop clipboard, through Qt's default clipboard mode.
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString QtClipboard::Text()
{
    return QGuiApplication::clipboard()->text();
}

void QtClipboard::SetText(const QString& strText)
{
    QGuiApplication::clipboard()->setText(strText);
}
