# Particle update: an array of structures moved and bounced, many steps.
class Particle:
    __slots__ = ("x", "y", "vx", "vy")
    def __init__(self, x, y, vx, vy):
        self.x, self.y, self.vx, self.vy = x, y, vx, vy
def main():
    p = [Particle(i, i * 0.5, 1.5, -0.75) for i in range(1000)]
    for _ in range(1000):
        for q in p:
            q.x = q.x + q.vx * 0.01
            q.y = q.y + q.vy * 0.01
            if q.x < 0.0 or q.x > 1000.0: q.vx = -q.vx
            if q.y < 0.0 or q.y > 1000.0: q.vy = -q.vy
main()
