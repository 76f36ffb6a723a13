#pragma once

namespace engine {

// The browser page's saved files. The data folder (/data, see DataDirectory.h) is a folder in
// memory backed by the page's IndexedDB: the page script mounts it and reads it back before the
// program starts. The page's folder and IndexedDB in the browser only.
inline constexpr const char* kPageDataFolder = "/data";

// Starts copying the data folder to IndexedDB, so what was just written outlives the page.
// Copies never overlap: one asked for while another runs follows when it ends. A failed copy is
// reported on the page's console.
void CopyPageFilesToStorage();

}  // namespace engine
