#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;
class StudioServices;

// The strings a page converts: a strings file edited in place, opened and
// saved as its bytes (UTF-8, or GBK where the page reads GBK), or text not
// yet saved, which the command line names as the file it will be saved to.
class StringsInput : public QWidget {
    Q_OBJECT

public:
    explicit StringsInput(StudioServices &services, QWidget *parent = nullptr);

    // The file's name as the command line gives it.
    std::string path() const;
    // Whether the strings are a file yet.
    bool saved() const { return !file.isEmpty(); }
    void setPath(const QString &path);
    // The text as the file's bytes hold it, in the encoding given.
    std::string bytes(bool gbk) const;
    QPlainTextEdit *editor() const { return text; }
    // Reads the file; false, with the reason told, leaving the text as it was.
    bool open(const QString &path, bool gbk);
    bool save(bool gbk);
    // No text, and no file.
    void clear();
    // Selects a message's place: a 1-based line and column.
    void select(std::size_t line, std::size_t column);

Q_SIGNALS:
    void changed();
    // The user asked to open or save: the page knows the encoding.
    void openAsked();
    void saveAsked();

private:
    StudioServices &services;
    QPlainTextEdit *text = nullptr;
    QLabel *name = nullptr;
    QString file;
};
