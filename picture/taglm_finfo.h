#ifndef TAGLM_FINFO_H
#define TAGLM_FINFO_H

#include <QString>

// One picture file of a list that feeds a thumbnail grid or a chooser.
struct tagLM_FInfo
{
    QString path; // the file, or a compiled-in resource path
    QString name; // the name shown for it
};

#endif
