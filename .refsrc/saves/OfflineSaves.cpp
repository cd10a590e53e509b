/*
 * Forwards profile saves and reads to the profile's file, then calls the callback before
 * returning; with an empty callback the result is dropped.
 */
#include "saves/OfflineSaves.h"

#include "saves/SaveFile.h"

namespace Orrindale::Kestova::Saves {

void OfflineSaves::SaveProfile(std::shared_ptr<Profile> profile, SaveCallback callback) {
    bool ok = General::SaveFile::WriteToDisk(*profile);
    if (callback) callback(ok);
}

void OfflineSaves::ReadProfile(std::shared_ptr<Profile> profile, ReadCallback callback) {
    bool ok = General::SaveFile::ReadFromDisk(*profile);
    if (callback) callback(ok, 0);
}

}  // namespace Orrindale::Kestova::Saves
