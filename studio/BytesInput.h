#pragma once

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class StudioServices;

// The bytes the Bytes page reads back: a C array pasted or typed, which the
// command line names as the file it will be saved to, or a C file or a .bin
// opened. A file opened is read from the disk as the console reads it until
// its text is edited; a .bin is shown as a C array of its bytes, and typing
// over it makes the text a C file of its own.
class BytesInput : public QWidget {
    Q_OBJECT

public:
    explicit BytesInput(StudioServices &services, QWidget *parent = nullptr);

    // The file's name as the command line gives it.
    std::string path() const;
    // What the page reads in place of the file, or nothing: the file itself.
    std::optional<std::string> held() const;
    QPlainTextEdit *editor() const { return text; }
    // Reads the file; false, with the reason told, leaving everything as it was.
    bool open(const QString &path);
    // Writes the text to its file, asking for one when it has none.
    bool save();
    // The text pasted, as a file not yet saved.
    void setText(const QString &pasted);
    void clear();
    // Selects a message's place: a 1-based line and column.
    void select(std::size_t line, std::size_t column);

Q_SIGNALS:
    void changed();

private:
    void setFile(const QString &path, bool binary);
    void edited();

    StudioServices &services;
    QPlainTextEdit *text = nullptr;
    QLabel *name = nullptr;
    QPushButton *saveButton = nullptr;
    QString file;
    // Whether the text is the file's as it is on the disk.
    bool asOnDisk = false;
    bool binary = false;
};
