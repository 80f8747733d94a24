#include "platform/web/web_storage.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace web {

const char* const SAVE_FOLDER = "/save/";

}  // namespace web

// clang-format off
// Saving is a chain: a save asked for while one runs follows it, so the last
// file written is the one IndexedDB keeps.
EM_ASYNC_JS(void, MountSaveFolder, (), {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    await new Promise(function(done) {
        FS.syncfs(true, function(error) {
            if (error) {
                console.warn('Quorvex: the saved files could not be loaded: ' + error);
            }
            done();
        });
    });
    // Earlier builds saved files with no permission bits, which the file
    // system then refuses to open: they become the player's own again.
    FS.readdir('/save').forEach(function(name) {
        var path = '/save/' + name;
        var mode = FS.stat(path).mode;
        if (FS.isFile(mode) && (mode & 0o600) !== 0o600) {
            FS.chmod(path, mode | 0o600);
        }
    });
    // Asked once a visit, so the browser keeps the table when space runs low.
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persisted().then(function(kept) {
            return kept || navigator.storage.persist();
        }).catch(function() {});
    }
    var saving = Promise.resolve();
    Module.quorvexSave = function() {
        saving = saving.then(function() {
            return new Promise(function(done) {
                FS.syncfs(false, function(error) {
                    if (error) {
                        console.warn('Quorvex: the saved files could not be stored: ' + error);
                    }
                    done();
                });
            });
        });
        Module.quorvexSaving = saving;
        return saving;
    };
    Module.quorvexSaving = saving;
    // A file saved is renamed into place once whole.
    var rename = FS.rename;
    FS.rename = function(from, to) {
        rename(from, to);
        if (to.indexOf('/save/') === 0) {
            Module.quorvexSave();
        }
    };
});

// One more store after whatever is under way, so a file that was written
// in some other way than renamed into place is kept too.
EM_ASYNC_JS(void, AwaitSaving, (), {
    if (Module.quorvexSave) {
        await Module.quorvexSave();
    }
});
// clang-format on

namespace web {

void LoadSavedFiles() {
    // Emscripten's umask starts at 0777, which would leave every new file
    // without permission bits, unreadable once loaded again.
    ::umask(022);
    MountSaveFolder();
}

void FinishSaving() {
    AwaitSaving();
}

}  // namespace web
