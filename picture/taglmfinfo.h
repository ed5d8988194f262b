#ifndef TAGLMFINFO_H
#define TAGLMFINFO_H

#include <QString>

// One picture file of a list: where it is and the name shown for it.
struct tagLM_FInfo
{
    QString path;
    QString name;
};

#endif
