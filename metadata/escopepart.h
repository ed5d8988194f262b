#ifndef ESCOPEPART_H
#define ESCOPEPART_H

// Selectable parts of a microscope picture, named after their text ids. Stored in
// picture files, so the values never change. The underlying type is fixed because a
// file may carry any id, and those are kept as they are.
enum eScopePart : int {
    eScopeOverview = -1,
    eScopeEP = 0,
    eScopeOT = 1,
    eScopeTT = 2,
    eScopeFK = 3,
    eScopeSH = 4,
    eScopeOL = 5,
    eScopeAW = 6,
    eScopeSC = 7,
    eScopeSG = 8,
    eScopeIL = 9,
    eScopeAM = 10,
    eScopeBS = 11,
    eScopePartCount = 12
};

#endif
