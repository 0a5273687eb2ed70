#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

class QSettings;

// The settings store decodes a value kept in its binary form ("@Variant(...)") with the
// framework's data stream, which throws std::bad_alloc on an absurd count in a damaged file;
// the first read of any value then ends the program. Such a file is set aside, so the program
// starts with its defaults and nothing of the file is lost.
class SettingsFile
{
public:
    // True when every value of the store can be read.
    static bool isReadable(QSettings &settings);
    // Renames an unreadable store's file to its name + ".damaged" (replacing an older one).
    // True when the store was readable; settings objects made afterwards see an empty store.
    static bool setAsideIfUnreadable(QSettings &settings);
};

#endif
