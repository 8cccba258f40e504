// A small physics playground: ground, boxes, balls and a hanging chain, drawn.
#pragma once

namespace rb {
class World;
}

namespace ragbrawl {
void BuildPhysicsDemo(rb::World& world);
}
