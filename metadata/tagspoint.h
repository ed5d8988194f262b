#ifndef TAGSPOINT_H
#define TAGSPOINT_H

// One point of a part outline, in picture pixels. x below 0 is a break between two
// figures; a non-zero control marks a control point of a cubic segment.
struct tagSPOINT
{
    float x = 0;
    float y = 0;
    int control = 0;

    bool operator==(const tagSPOINT& o) const
    {
        return x == o.x && y == o.y && control == o.control;
    }
};

#endif
