#pragma once

// Start-up of the data sources: the browse-item classes, stream prototypes and readers of the
// instruments, patients and exchanges, each step one function run in order by
// RegisterSourcesClasses. A second call changes nothing.
void RegisterSourcesClasses();
// Forgets that the start-up ran, so that the next RegisterSourcesClasses runs again (tests).
void ResetSourcesClassesRegistration();
