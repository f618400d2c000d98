#pragma once

// Registers the prototypes of the identity records with the stream parser, patient first. A
// second call changes nothing (the parser ignores a second prototype of a class).
void RegisterIdentityRecords();
