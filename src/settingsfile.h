#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

#include <QByteArray>

class QSettings;
class QString;

// The settings store decodes a value kept in its binary form ("@Variant(...)") with the
// framework's data stream, which can hold any type: a picture or a cursor ends the program
// before the GUI application exists, a pen makes it crash, an absurd count makes it allocate
// without bound. The program writes texts, numbers, truth values and dates, so a file holding
// any other type is damaged: it is set aside before anything is decoded, and the program
// starts with its defaults while nothing of the file is lost.
class SettingsFile
{
public:
    // True when every value in the store's file is of a type the program writes; the file is
    // read as bytes, nothing of it is decoded.
    static bool isReadable(QSettings &settings);
    static bool isReadableFile(const QString &fileName);
    // The same for the bytes of a file in the store's format.
    static bool isReadableContent(const QByteArray &content);
    // Renames an unreadable store's file to its name + ".damaged" (replacing an older one).
    // True when the store was readable; settings objects made afterwards see an empty store.
    static bool setAsideIfUnreadable(QSettings &settings);
};

#endif
