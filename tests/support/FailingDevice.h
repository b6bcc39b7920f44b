#pragma once

#include <QByteArray>
#include <QIODevice>

// A device that takes the first intLimit bytes written to it and fails every write after them, like
// a disk that fills up. Its bytes can be read back with Written().
class FailingDevice final : public QIODevice
{
  public:
    explicit FailingDevice(qint64 intLimit);

    const QByteArray& Written() const { return bytWritten; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

  private:
    qint64 intLimitBytes;
    QByteArray bytWritten;
};
