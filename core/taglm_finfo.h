#ifndef TAGLM_FINFO_H
#define TAGLM_FINFO_H

#include <QString>

// One picture file as the pages list it: where it is and the name shown for it.
struct tagLM_FInfo
{
    QString path;
    QString name;
};

#endif
